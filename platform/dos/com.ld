/* The DOS viewer: its code in the program's segment, its data space in a 64 KB segment of its own.

   Code segment (CS, the PSP's):
   0000h        PSP (DOS)
   0100h        start-up and code; then, in the file only, the constants and the data space's
                carried form, which start-up moves to the data segment
   Data segment (DS = ES = SS), from the paragraph in which the carried form was loaded:
   0000h        marker and version
   0011h        constants, constructor table, initialised data, variables
   ... - 0BADh  stack
   0BAEh        title, header at 0CEFh, text from 0CF5h, line table: up to FFFFh
   The addresses in the data segment are the data space's (document/image_format.h).
*/
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

/* Twice what the deepest command needs, and room for the interrupts. */
STACK_SIZE = 0x600;
CONSTANTS_ADDRESS = 0x11;
TITLE_ADDRESS = 0xBAE;
/* Where start-up puts the carried form so that its header lands at 0CEFh: the carried form
   holds 17 bytes of marker and version and the 80 of the title before it. */
CARRIED_ADDRESS = 0xCEF - 97;

SECTIONS
{
    . = 0x100;
    .text : {
        KEEP(*(.text.startup_com))
        *(.text .text.*)
    }
    .rodata CONSTANTS_ADDRESS : AT(LOADADDR(.text) + SIZEOF(.text)) {
        *(.rodata .rodata.*)
        selfdocInitArrayStart = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
        KEEP(*(.init_array))
        selfdocInitArrayEnd = .;
        *(.data .data.*)
    }
    selfdocConstantsFileAddress = LOADADDR(.rodata);
    selfdocConstantsSize = SIZEOF(.rodata);
    .bss ADDR(.rodata) + SIZEOF(.rodata) (NOLOAD) : {
        selfdocBssStart = .;
        *(.bss .bss.* COMMON)
        selfdocBssEnd = .;
    }
    selfdocStackTop = TITLE_ADDRESS;
    selfdocConstantsAddress = CONSTANTS_ADDRESS;

    /* Last in the file. The data segment begins at the paragraph it was loaded in. */
    .dataspace 0 : AT(LOADADDR(.rodata) + SIZEOF(.rodata)) {
        KEEP(*(.dataspace))
    }
    selfdocDataParagraph = LOADADDR(.dataspace) / 16;
    selfdocCarriedLength = 0x10000 - CARRIED_ADDRESS;
    selfdocCarriedLast = LOADADDR(.dataspace) % 16 + selfdocCarriedLength - 1;

    /* What the linker makes for position-independent or dynamic code; none here. */
    .unused (NOLOAD) : { *(.got) *(.got.plt) *(.igot.plt) *(.iplt) *(.rel.*) }

    /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) }
}

ASSERT(SIZEOF(.unused) == 0, "the program holds position-independent code or relocations")
ASSERT(selfdocBssEnd + STACK_SIZE <= TITLE_ADDRESS, "no room for the stack below the title")
ASSERT(LOADADDR(.dataspace) + SIZEOF(.dataspace) <= 0x10000, "the program does not fit its segment")
