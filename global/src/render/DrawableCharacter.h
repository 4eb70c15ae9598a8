// The character drawable's shared switches. (Stand-in until the character drawable lands: the world switches the
// shoot-to-score lighting off outside a captain's shot.)
#pragma once

class DrawableCharacter {
public:
    // Characters drawn with the shoot-to-score lighting.
    static bool sSTSLighting;
};
