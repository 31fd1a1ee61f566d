/*
 * Declares the concrete looks that LooksManager builds and runs through their common base class.
 * They inherit its constructor, so each is created from an owner, an image path and an overlay
 * flag, and they differ only in run.
 */
#pragma once

#include "LooksManager.h"

// The looks: each run sets the drawing module's display flags and, for image looks, its look texture.
class LooksManagerEffectPointCloud : public LooksManager::LooksManagerEffect {
public:
    using LooksManagerEffect::LooksManagerEffect;
    void run() override;
};

class LooksManagerEffectWireframe : public LooksManager::LooksManagerEffect {
public:
    using LooksManagerEffect::LooksManagerEffect;
    void run() override;
};

class LooksManagerEffectSeams : public LooksManager::LooksManagerEffect {
public:
    using LooksManagerEffect::LooksManagerEffect;
    void run() override;
};

class LooksManagerEffectChecker : public LooksManager::LooksManagerEffect {
public:
    using LooksManagerEffect::LooksManagerEffect;
    void run() override;
};

class LooksManagerEffectStretch : public LooksManager::LooksManagerEffect {
public:
    using LooksManagerEffect::LooksManagerEffect;
    void run() override;
};

// One class serves the default matcap and every image in the matcap folder; path alone tells the
// instances apart.
class LooksManagerEffectMatcap : public LooksManager::LooksManagerEffect {
public:
    using LooksManagerEffect::LooksManagerEffect;
    void run() override;
};
