#pragma once

// Holds the packing jobs of the window mode inside the engine until the test lets them go, so that a test
// can act while a job runs (switch scenes, undo) without racing the engine's speed. While it lives, every
// job waits before the real engine packs; a cancelled job stops waiting and ends as cancelled.
class HeldPackEngine {
public:
    HeldPackEngine();
    // Lets a held job go and gives the jobs the plain engine back.
    ~HeldPackEngine();
    HeldPackEngine(const HeldPackEngine&) = delete;
    HeldPackEngine& operator=(const HeldPackEngine&) = delete;

    // Whether a job has reached the engine and waits there.
    bool holding() const;
    // The held job packs and ends; later jobs pass at once.
    void release();
};
