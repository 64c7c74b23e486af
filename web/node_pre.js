// The headless player under node (emscripten's --pre-js): the program sees the environment node
// was started with (ORROWEN_DATA_DIR above all), as the native player does.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  for (var k in process.env) ENV[k] = process.env[k];
});
