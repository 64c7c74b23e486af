// JavaScript the game's module must carry (emscripten's --js-library). SDL's sound calls these two
// of emscripten's helpers by name, which emscripten's own SDL port would have asked for.
mergeInto(LibraryManager.library, {
  orrowen_sdl_helpers__deps: ['$dynCall', '$autoResumeAudioContext'],
  orrowen_sdl_helpers: function () {},
});
