#pragma once
#include <cstdint>
#include <string>

// A handle on one effect loaded into the sound service.
class CSoundEffect {
public:
    CSoundEffect() = default;
    virtual ~CSoundEffect();
    CSoundEffect(const CSoundEffect&) = delete;
    CSoundEffect& operator=(const CSoundEffect&) = delete;

    // One playback at a time: playing again restarts it.
    void Load(const std::string& name);
    void LoadWithMax(const std::string& name, int maxPlaybacks);
    uint32_t Play();
    void Free();

    int GetId() const { return iId; }

private:
    int32_t iId = -1;
};
