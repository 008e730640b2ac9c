// Program entry of the SDL build.
#include "app/Program.h"

int main() {
    return GameMain();
}
