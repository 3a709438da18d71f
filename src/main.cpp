// Entry point: hands over to the start procedure.
#include "app/start.h"

int main(int argc, char** argv) { return Start::Main(argc, argv); }
