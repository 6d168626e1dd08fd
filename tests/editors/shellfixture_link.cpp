// The main-window test fixture of the workspace tests, shared here.
#include "workspace/shellfixture.cpp"
