// Program entry of the SDL build.
#include "app/Program.h"

int main(int argc, char** argv) {
    return GameMain(argc, argv);
}
