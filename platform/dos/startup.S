// Start-up of the .COM program: DOS has set CS = DS = ES = SS to the program's segment and SP only.
    .code16
    .section .text.startup_com, "ax"
    .globl _start
_start:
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
    // The compiled code addresses the stack through ESP: its upper half must be zero.
    movzwl  %sp, %esp
    cld
    // DOS gives a .COM program the largest free block, which may end below the top of the
    // segment where the variables and the stack lie; the PSP's word at 2 is the segment past it.
    movw    %cs, %ax
    negw    %ax
    addw    2, %ax
    cmpw    $0x1000, %ax
    jb      .LnoMemory
    // Clear the variables.
    movw    $selfdocBssStart, %di
    movw    $selfdocBssEnd, %cx
    subw    %di, %cx
    xorb    %al, %al
    rep stosb
    // A drive that is not ready or a printer without paper fails the call that met it, and the
    // viewer says so, instead of DOS asking "Abort, Retry, Fail?" over the screen. DOS puts
    // the handler of the program's caller back when the program ends.
    movw    $0x2524, %ax
    movw    $.LcriticalError, %dx
    int     $0x21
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
    .ascii  "selfdoc: not enough memory (a free 64 KB segment is needed)\r\n$"

    .section .note.GNU-stack, "", @progbits
