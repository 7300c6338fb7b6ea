#pragma once

// nvrsim --lab: several simulated NVRs on addresses of the network lab (scripts/netlab).
int RunSimLab(int argc, char** argv);
