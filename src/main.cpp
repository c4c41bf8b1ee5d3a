// quorvel: thin entry over the core library.
#include "app/App.h"

int main(int argc, char** argv) { return quorvel::RunQuorvel(argc, argv); }
