#pragma once

#include <functional>
#include <string>
#include <vector>

#include "audio/Synth.h"

namespace assetgen::audio {

/// One sound or piece of music by its asset name and the function that synthesises it.
struct Recipe {
    std::string name;
    std::function<Track()> make;
};

/// Every effect sound and common sound the game loads, in id order.
std::vector<Recipe> soundRecipes();

/// A piece of music by its asset name and the function that composes it.
struct MusicRecipe {
    std::string name;
    std::function<Stereo()> make;
};

/// The title music and the six background themes, each a seamless loop of whole bars.
std::vector<MusicRecipe> musicRecipes();

}  // namespace assetgen::audio
