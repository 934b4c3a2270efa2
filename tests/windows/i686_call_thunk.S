/* Calls a C-convention function as the logging host calls it, 32-bit only:
 * the stack pointer at the callee's entry at a chosen remainder modulo 16
 * (the host's compiler promises 4-byte alignment, no more), and EBX, ESI,
 * EDI and EBP filled with marker values. Afterwards it records what the
 * callee left in those registers, the stack pointer, the x87 control word
 * and the flags, for host_conditions_test.cpp to check.
 *
 * uint32_t zelmar_call_as_host(void* function, const uint32_t* words,
 *                              uint32_t word_count, uint32_t entry_remainder);
 * Returns the callee's EAX. Not reentrant: the state is kept in
 * zelmar_thunk_state. */

        .intel_syntax noprefix
        .data
        .balign 4
        .globl _zelmar_thunk_state
/* 0 ebx, 4 esi, 8 edi, 12 ebp after the call; 16 esp before the call,
 * 20 esp after; 24 control word before, 28 after; 32 eflags after;
 * 36 the thunk's own frame; 40 the function. */
_zelmar_thunk_state:
        .space 44

        .text
        .globl _zelmar_call_as_host
_zelmar_call_as_host:
        push ebp
        mov ebp, esp
        push ebx
        push esi
        push edi
        mov [_zelmar_thunk_state + 36], ebp
        mov eax, [ebp + 8]
        mov [_zelmar_thunk_state + 40], eax
        mov ecx, [ebp + 12]           /* the words */
        mov edx, [ebp + 16]           /* how many */
        mov ebx, [ebp + 20]           /* remainder at entry */

        /* Before the arguments are pushed the stack must stand at
         * remainder + 4 (the return address) + 4 * count, modulo 16. */
        lea esi, [esp - 256]
        and esi, -16
        lea edi, [ebx + 4]
        lea edi, [edi + edx * 4]
        and edi, 15
        add esi, edi
        mov esp, esi
1:      test edx, edx
        jz 2f
        dec edx
        push dword ptr [ecx + edx * 4]
        jmp 1b
2:      mov [_zelmar_thunk_state + 16], esp
        fnstcw word ptr [_zelmar_thunk_state + 24]

        mov ebx, 0x11111111
        mov esi, 0x22222222
        mov edi, 0x33333333
        mov ebp, 0x44444444
        call dword ptr [_zelmar_thunk_state + 40]

        mov [_zelmar_thunk_state + 0], ebx
        mov [_zelmar_thunk_state + 4], esi
        mov [_zelmar_thunk_state + 8], edi
        mov [_zelmar_thunk_state + 12], ebp
        mov [_zelmar_thunk_state + 20], esp
        fnstcw word ptr [_zelmar_thunk_state + 28]
        mov ecx, eax
        pushfd
        pop eax
        mov [_zelmar_thunk_state + 32], eax
        mov eax, ecx

        mov ebp, [_zelmar_thunk_state + 36]
        lea esp, [ebp - 12]
        pop edi
        pop esi
        pop ebx
        pop ebp
        ret

/* Callees that break the convention, for the test of the checks above. */
        .globl _zelmar_bad_clobbers_ebx
_zelmar_bad_clobbers_ebx:
        xor ebx, ebx
        ret
        .globl _zelmar_bad_removes_argument
_zelmar_bad_removes_argument:
        ret 4
        .globl _zelmar_bad_leaves_direction
_zelmar_bad_leaves_direction:
        std
        ret
        .globl _zelmar_bad_changes_rounding
_zelmar_bad_changes_rounding:
        sub esp, 4
        fnstcw word ptr [esp]
        or word ptr [esp], 0x0c00
        fldcw word ptr [esp]
        add esp, 4
        ret
