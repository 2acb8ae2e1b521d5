#pragma once

// The program entry: command line, single instance, splash, main window.
int RunPithbook(int argc, char** argv);
