/* The .COM program's one 64 KB segment: PSP, program, data space with the document, variables, stack.

   0000h        PSP (DOS)
   0100h        start-up, code, constants, constructor table, initialised data
   (end)        limit record, then the data space: the pack tool keeps the file up to
                the marker and puts the document image from there on
   ...          free for the document
   limit        variables (.bss), not in the file
   ... - FFFEh  stack
*/
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

/* What the deepest command needs, with a wide margin. */
STACK_SIZE = 0x800;

SECTIONS
{
    . = 0x100;
    .text : {
        KEEP(*(.text.startup_com))
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .init_array : {
        selfdocInitArrayStart = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
        KEEP(*(.init_array))
        selfdocInitArrayEnd = .;
    }
    .data : { *(.data .data.*) }
    /* Last in the file. The word before the marker tells the pack tool where the variables
       begin: the document must end below it. */
    .dataspace ALIGN(2) : {
        SHORT(selfdocDocumentLimit)
        KEEP(*(.dataspace))
    }
    .bss (0x10000 - STACK_SIZE - SIZEOF(.bss)) & ~0xF (NOLOAD) : {
        selfdocDocumentLimit = .;
        selfdocBssStart = .;
        *(.bss .bss.* COMMON)
        selfdocBssEnd = .;
    }

    /* What the linker makes for position-independent or dynamic code; none here. */
    .unused (NOLOAD) : { *(.got) *(.got.plt) *(.igot.plt) *(.iplt) *(.rel.*) }

    /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) }
}

ASSERT(selfdocDataSpace == ADDR(.dataspace) + 2, "the limit word does not lie directly before the marker")
ASSERT(SIZEOF(.unused) == 0, "the program holds position-independent code or relocations")
ASSERT(selfdocBssEnd + STACK_SIZE <= 0x10000, "no room for the stack below FFFEh")
ASSERT(ADDR(.dataspace) + SIZEOF(.dataspace) <= selfdocDocumentLimit,
       "the program and an empty document do not fit below the variables")
