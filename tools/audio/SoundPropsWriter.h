// What zksoundprops writes from the sound property source: the C++ units of the tables and of the kit's define
// table (compiled into the game), and the bank manifest that zksnd turns into the sound bank.
#pragma once

#include "tools/audio/SoundPropsSource.h"
#include "tools/audio/SynthList.h"

#include <string>
#include <utility>
#include <vector>

// The header "SoundPropTables.h" (every table's class and objects), one unit per table named after its sheet,
// and "OrvaneSoundDefines.cpp": file name and contents.
std::vector<std::pair<std::string, std::string>> WriteSoundPropUnits(const SoundPropsSource& source);

// The bank manifest: every sound of the list that an effect plays as a sample ("NAME.wav" beside the manifest; a
// sound that is only a layer of a mix is left out), every define as an effect at its id playing the sound of its
// pattern, and every group with its effects. False (with the reason in *pError) when an effect matches no sound.
bool WriteBankManifest(const SoundPropsSource& source, const SynthList& sounds, std::string* pText,
                       std::string* pError);
