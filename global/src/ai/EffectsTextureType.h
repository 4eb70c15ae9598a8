// The kinds of effect texture a character can wear (frozen, burning, the aegis glow, electrocuted); the match picks
// one, the character's drawable lays its texturing record over the model.
#pragma once

// The underlying type is fixed, so that every int is a value of the type: fxGetTexturing turns a kind outside
// the table into the nothing record.
enum eEffectsTextureType : int {
    eFXTex_Nothing = 0,
    eFXTex_Freeze = 1,
    eFXTex_Fire = 2,
    eFXTex_Aegis = 3,
    eFXTex_Electrocution = 4,
    eFXTex_Num = 5
};
