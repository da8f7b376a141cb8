// The entry of murelka's command-line programs: each defines ProgramMain,
// and the platform's entry (program_entry_posix.cpp: main;
// program_entry_windows.cpp: wmain, whose UTF-16 arguments become UTF-8)
// calls it with the arguments in UTF-8 and the standard streams in binary mode.
#pragma once

int ProgramMain(int argc, char** argv);
