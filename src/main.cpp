// Entry point: hands over to the start procedure.
#include "app/ui/start.h"

int main(int argc, char** argv) { return Start::Main(argc, argv); }
