// Start-up of the DOS viewer, a .COM program or the same bytes behind an MZ header: DOS has set
// CS and DS to the PSP's segment, the code at 0100h (com.ld).
// The preprocessor's i386 would stand for 1 in the .arch directive.
#undef i386
    .code16
    .section .text.startup_com, "ax"
    .globl _start
    // Up to the processor check's verdict, 8086 instructions only, its jumps included.
    .arch i8086
_start:
    // A stack in the PSP's last 164 bytes (FCBs and command line, unused) until the data
    // segment is ready: the one DOS gave may lie where the data space is moved to.
    movw    %cs, %ax
    cli
    movw    %ax, %ss
    movw    $0x100, %sp
    sti
    // The compiled code is 386 code in real mode. Tell an 8086 or 80286 by the top four
    // flag bits, with 8086 instructions only: an 8086 keeps them set, an 80286 in real
    // mode keeps them clear, a 386 lets them be changed.
    pushf
    popw    %bx
    movw    %bx, %ax
    andw    $0x0FFF, %ax
    pushw   %ax
    popf
    pushf
    popw    %ax
    andw    $0xF000, %ax
    cmpw    $0xF000, %ax
    je      .LoldProcessor
    movw    %bx, %ax
    orw     $0xF000, %ax
    pushw   %ax
    popf
    pushf
    popw    %ax
    pushw   %bx
    popf
    testw   $0xF000, %ax
    jz      .LoldProcessor
    .arch i386
    // The compiled code addresses the stack through ESP: its upper half must be zero.
    movzwl  %sp, %esp
    cld
    // The data segment ends 64 KB past where the carried form was loaded; the PSP's word at
    // 2 is the segment past the memory DOS gave the program.
    movw    %cs, %ax
    negw    %ax
    addw    2, %ax
    cmpw    $selfdocDataParagraph + 0x1000, %ax
    jb      .LnoMemory
    // A drive that is not ready or a printer without paper fails the call that met it, and the
    // viewer says so, instead of DOS asking "Abort, Retry, Fail?" over the screen. DOS puts
    // the handler of the program's caller back when the program ends.
    movw    $0x2524, %ax
    movw    $.LcriticalError, %dx
    int     $0x21
    // Move the carried form up, backwards over itself, so that its header lands at 0CEFh;
    // dos_space.cpp puts marker and title at their addresses.
    movw    %cs, %ax
    addw    $selfdocDataParagraph, %ax
    movw    %ax, %es
    movw    %ax, %ds
    movw    $selfdocCarriedLast, %si
    movw    $0xFFFF, %di
    movw    $selfdocCarriedLength, %cx
    std
    rep movsb
    cld
    // The constants from the file to 0011h, then zeros for the variables.
    pushw   %cs
    popw    %ds
    movw    $selfdocConstantsFileAddress, %si
    movw    $selfdocConstantsAddress, %di
    movw    $selfdocConstantsSize, %cx
    rep movsb
    movw    $selfdocBssEnd, %cx
    subw    %di, %cx
    xorb    %al, %al
    rep stosb
    // From here on DS = ES = SS, all the data segment, as the compiled code expects.
    movw    %es, %ax
    movw    %ax, %ds
    cli
    movw    %ax, %ss
    movl    $selfdocStackTop, %esp
    sti
    // Run the static constructors.
    movw    $selfdocInitArrayStart, %si
.LnextConstructor:
    cmpw    $selfdocInitArrayEnd, %si
    jae     .LrunMain
    calll   *(%si)
    addw    $4, %si
    jmp     .LnextConstructor
.LrunMain:
    calll   main
    // End with main's result as the exit status.
    movb    $0x4C, %ah
    int     $0x21
// The critical-error handler: answer "fail the call".
.LcriticalError:
    movb    $3, %al
    iret
.LoldProcessor:
    movw    $.LoldProcessorText, %dx
    jmp     .Lrefuse
.LnoMemory:
    movw    $.LnoMemoryText, %dx
.Lrefuse:
    movb    $0x09, %ah
    int     $0x21
    movw    $0x4C01, %ax
    int     $0x21
.LoldProcessorText:
    .ascii  "selfdoc: this viewer needs a 386 or later processor\r\n$"
.LnoMemoryText:
    .ascii  "selfdoc: not enough memory (this viewer needs 64 KB past its code)\r\n$"

    .section .note.GNU-stack, "", @progbits
