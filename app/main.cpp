/*
 * Hands the command line to VeskMain and exits with its result.
 */
#include "workspace/shell.h"

int main(int argc, char** argv) { return VeskMain(argc, argv); }
