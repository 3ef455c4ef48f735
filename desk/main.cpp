/*
 * Hands argc, argv and desk::ProgramEntry to platform::RunProgram and returns its result as the
 * exit status.
 */
#include "ProgramLife.h"

#include "Runtime.h"

int main(int argc, char** argv)
{
    return platform::RunProgram(argc, argv, desk::ProgramEntry);
}
