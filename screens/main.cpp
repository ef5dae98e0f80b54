// The program's entry point. Including the service header builds every engine
// service, in its fixed order, before main runs.
#include "engine/core/EngineServices.h"
#include "screens/WinMain.h"

int main()
{
    return WinMain(nullptr, nullptr, "", 0);
}
