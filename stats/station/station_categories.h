/* The categories of the station dialog's drop-down list, in its order: one
   STATION_CATEGORY(text) each. The C++ code and the resource script's list
   initialisation are both made from this list. No include guard: it is
   read once per list that is made. */
STATION_CATEGORY("SOSB MIX-LP")
STATION_CATEGORY("SOSB-CW-LP")
STATION_CATEGORY("SOSB-SSB-LP")
STATION_CATEGORY("SOSB-RTTY-LP")
STATION_CATEGORY("MOST-MIX-LP")
