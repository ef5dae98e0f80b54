#pragma once

class CEngineState;

// Builds a new state object for a state id; null for an id without a screen.
CEngineState* CreateState(int id);
