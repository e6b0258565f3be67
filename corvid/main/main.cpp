// The entry of the program Corvid.
#include "corvid/main/startup.h"

int main(int argc, char** argv) {
    return runCorvid(argc, argv);
}
