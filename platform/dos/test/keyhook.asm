; KEYHOOK PROGRAM: runs PROGRAM with its BIOS key waits fed from KEYS.BIN, and keeps the
; screen at each wait in SCREENS.BIN. Built with nasm -f bin.
;
; KEYS.BIN: the keys, two bytes each: character code, scan code.
; SCREENS.BIN: one record per key wait (kind 'W'), then one when PROGRAM has ended (kind 'E'):
;   kind, exit status (for 'E'; 0 for 'W'), cursor row, cursor column, 4000 bytes of page 0
;   (character and attribute for each of the 80 x 25 cells).
; When the keys run out the program gets Esc, as often as it asks up to 100 times (Esc cancels
; a prompt, then quits); if it asks once more it is ended with exit status 0EEh. KEYHOOK's own
; exit status is PROGRAM's, or 0FDh when PROGRAM could not be run, 0FCh when a file could not
; be opened.

        cpu     8086
        org     100h

keysRunOut      equ     0EEh
cannotRun       equ     0FDh
cannotOpen      equ     0FCh
escKey          equ     011Bh           ; scan code 01h, character 1Bh
escapesGiven    equ     100

start:
        mov     sp, stackTop
        ; Keep only this program's memory, so that PROGRAM gets the rest.
        mov     bx, (programEnd - start + 100h + 15) / 16
        mov     ah, 4Ah
        int     21h
        call    readProgramName

        mov     ax, 3D00h               ; open KEYS.BIN for reading
        mov     dx, keysName
        int     21h
        jc      openFailed
        mov     [keysHandle], ax
        mov     ah, 3Ch                 ; create SCREENS.BIN
        xor     cx, cx
        mov     dx, screensName
        int     21h
        jc      openFailed
        mov     [screensHandle], ax

        mov     ax, 3516h               ; keep the old int 16h, put ours in
        int     21h
        mov     [oldKeyboard], bx
        mov     [oldKeyboard + 2], es
        mov     ax, 2516h
        mov     dx, keyboardHook
        int     21h

        mov     [commandTail + 2], cs
        mov     [firstFcb + 2], cs
        mov     [secondFcb + 2], cs
        push    cs
        pop     es
        mov     ax, 4B00h               ; run PROGRAM
        mov     dx, programName
        mov     bx, execBlock
        int     21h
        cli                             ; early DOS versions lose every register here
        mov     ax, cs
        mov     ss, ax
        mov     sp, stackTop
        sti
        mov     ds, ax
        mov     es, ax
        mov     byte [status], cannotRun
        jc      ended
        mov     ah, 4Dh                 ; PROGRAM's exit status
        int     21h
        mov     [status], al

ended:
        push    ds
        lds     dx, [oldKeyboard]
        mov     ax, 2516h
        int     21h
        pop     ds
        mov     byte [kind], 'E'
        mov     al, [status]
        mov     [recordStatus], al
        call    writeSnapshot
        mov     bx, [screensHandle]
        mov     ah, 3Eh
        int     21h
        mov     al, [status]
        mov     ah, 4Ch
        int     21h

openFailed:
        mov     ax, 4C00h + cannotOpen
        int     21h

; Copies the first word of the command line to programName, zero-terminated.
readProgramName:
        mov     si, 81h
        mov     di, programName
.skip:  lodsb
        cmp     al, ' '
        je      .skip
.copy:  cmp     al, ' '
        jbe     .done
        stosb
        lodsb
        jmp     .copy
.done:  mov     byte [di], 0
        ret

; Appends a record of the screen and the cursor of page 0 to SCREENS.BIN.
writeSnapshot:
        push    ds
        mov     ax, 40h
        mov     ds, ax
        mov     ax, [50h]               ; column in the low byte, row in the high byte
        mov     cl, [49h]               ; the video mode: 7 is monochrome text, at B000h
        pop     ds
        mov     [videoMode], cl
        mov     [recordRow], ah
        mov     [recordColumn], al
        mov     bx, [screensHandle]
        mov     ah, 40h
        mov     cx, 4
        mov     dx, kind
        int     21h
        mov     ax, 0B800h
        cmp     byte [videoMode], 7
        jne     .colour
        mov     ax, 0B000h
.colour:
        push    ds
        mov     ds, ax
        mov     ah, 40h
        mov     cx, 4000
        xor     dx, dx
        int     21h
        pop     ds
        ret

keyboardHook:
        cmp     ah, 00h
        je      .wait
        cmp     ah, 10h
        je      .wait
        jmp     far [cs:oldKeyboard]
.wait:  push    bx
        push    cx
        push    dx
        push    ds
        push    cs
        pop     ds
        mov     byte [kind], 'W'
        mov     byte [recordStatus], 0
        call    writeSnapshot
        mov     ah, 3Fh                 ; the next key
        mov     bx, [keysHandle]
        mov     cx, 2
        mov     dx, key
        int     21h
        jc      .none
        cmp     ax, 2
        jb      .none
        mov     ax, [key]
        jmp     .give
.none:  cmp     byte [escGiven], escapesGiven
        jae     .stop
        inc     byte [escGiven]
        mov     ax, escKey
.give:  pop     ds
        pop     dx
        pop     cx
        pop     bx
        iret
.stop:  mov     ax, 4C00h + keysRunOut  ; ends PROGRAM; KEYHOOK goes on after its EXEC
        int     21h

keysName        db      'KEYS.BIN', 0
screensName     db      'SCREENS.BIN', 0
emptyTail       db      0, 0Dh
execBlock       dw      0               ; PROGRAM gets a copy of our environment
commandTail     dw      emptyTail, 0
firstFcb        dw      5Ch, 0
secondFcb       dw      6Ch, 0

keysHandle      dw      0
screensHandle   dw      0
videoMode       db      0
oldKeyboard     dd      0
escGiven        db      0
status          db      0
key             dw      0
kind            db      0               ; the record's head: kind, status, row, column
recordStatus    db      0
recordRow       db      0
recordColumn    db      0
programName     times 80 db 0

                align   2
                times 256 db 0
stackTop:
programEnd:
