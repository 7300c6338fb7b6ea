#include "CSetupApp.h"

namespace {
CSetupApp the_app;
}

int main(int argc, char** argv) { return RunWinApp(argc, argv); }
