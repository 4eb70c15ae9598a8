// The render-asset inventory: texture and vertex animations of the loaded assets.
#pragma once

class GLInventory {
public:
    // Creates the inventory on the global glInventory (once at start-up).
    static void Create();
    // Advances the inventory's animations by `dt` seconds (may be 0).
    void Update(float dt);
};

extern GLInventory* glInventory;
