#pragma once

// The engine's start-up hook: loads what every screen shares. Always true.
bool GameInit();
// The engine's shutdown hook, run after every state has left.
void GameShutdown();
