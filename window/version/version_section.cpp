// The program's version block, placed in a section of its own in the
// program file, where the version calls look for it.
asm(".pushsection .vs_version_info,\"a\",@progbits\n"
    ".incbin \"" VORN_VERSION_BLOCK_FILE
    "\"\n"
    ".popsection\n");
