/*
 * Plays the game's music and effects through Web Audio. The C++ class finds files, checks
 * arguments and keeps the volumes and music flags, while the JavaScript functions keep one entry
 * per sound in Module.stAudio. Playing is asynchronous: an entry is registered first, its file is
 * decoded, and the source starts when the buffer arrives, unless the entry was stopped or paused
 * meanwhile. Each source runs through its own gain, a panner if needed, and then the music or
 * effects bus. The constructor has to open the context first, since the other JavaScript functions
 * use the buses without checking for them.
 */
#include "web/WebAudio.h"

#include <emscripten.h>

#include "engine/assets/AssetIndex.h"
#include "engine/base/Log.h"

// The sounds live on the JavaScript side (Module.stAudio): decoded buffers by path, and one
// entry per sounding effect or music with what pausing needs to start it again where it was.
// clang-format off
EM_JS(int, st_audio_open, (), {
  if (Module.stAudio) return Module.stAudio.ctx ? 1 : 0;
  var A = {ctx: null, buffers: {}, effects: {}, music: null, paused: false};
  Module.stAudio = A;
  try {
    // Older WebKit browsers know the context by its prefixed name alone.
    var Context = window.AudioContext || window.webkitAudioContext;
    if (Context) A.ctx = new Context();
  } catch (e) {
    A.ctx = null;
  }
  if (!A.ctx) return 0;
  A.effectsBus = A.ctx.createGain();
  A.effectsBus.connect(A.ctx.destination);
  A.musicBus = A.ctx.createGain();
  A.musicBus.connect(A.ctx.destination);
  A.running = function() { return A.ctx.state === 'running'; };
  // The page calls this from its first gesture; a refusal leaves the game silent.
  A.unlock = function() {
    if (A.ctx.state === 'running') return;
    try {
      var resumed = A.ctx.resume();
      // A refused resume comes back as a rejected promise, which the surrounding try cannot catch.
      if (resumed && resumed.catch) resumed.catch(function() {});
    } catch (e) {}
  };
  A.load = function(path) {
    // The cache holds promises, not buffers, so a second request during decoding shares the first
    // one's work. A failure is kept too, as null: that path stays silent and is not read again.
    if (A.buffers[path]) return A.buffers[path];
    var bytes = null;
    try {
      bytes = FS.readFile(path);
    } catch (e) {}
    A.buffers[path] = new Promise(function(resolve) {
      if (!bytes) return resolve(null);
      try {
        // decodeAudioData detaches the buffer it is given, so it gets a copy. Browsers report
        // through callbacks, a promise or both; settling the outer promise twice does no harm.
        var done = A.ctx.decodeAudioData(bytes.slice().buffer, resolve, function() { resolve(null); });
        if (done && done.catch) done.catch(function() { resolve(null); });
      } catch (e) {
        resolve(null);
      }
    });
    return A.buffers[path];
  };
  A.start = function(entry) {
    // Does nothing while the buffer is still being decoded or when a source already sounds, so
    // play and resume may both call it.
    if (!entry.buffer || entry.source) return;
    var source = A.ctx.createBufferSource();
    source.buffer = entry.buffer;
    source.loop = entry.loop;
    source.playbackRate.value = entry.pitch;
    var node = entry.gainNode;
    // A Web Audio source can be started just once, so each resume makes a new one; the gain and
    // panner are built the first time and reused.
    if (!node) {
      node = entry.gainNode = A.ctx.createGain();
      node.gain.value = entry.gain;
      var out = node;
      if (entry.pan !== 0 && A.ctx.createStereoPanner) {
        var panner = A.ctx.createStereoPanner();
        panner.pan.value = entry.pan;
        node.connect(panner);
        out = panner;
      }
      out.connect(entry.bus);
    }
    source.connect(node);
    var length = entry.buffer.duration;
    // A loop paused after 5 s of a 2 s sound goes on at 1 s.
    var offset = length > 0 ? entry.offset % length : 0;
    // The start time is set back by the offset in real seconds: an offset of 1 s at pitch 2 counts
    // as started 0.5 s ago, so the next pause computes the full position again.
    entry.startedAt = A.ctx.currentTime - offset / entry.pitch;
    source.onended = function() {
      if (entry.source !== source) return;
      entry.source = null;
      entry.done = true;
      // Music has id 0 and stays in A.music with done set, which is how st_music_done learns that
      // it ended.
      if (entry.id) delete A.effects[entry.id];
    };
    entry.source = source;
    try {
      source.start(0, offset);
    } catch (e) {
      entry.source = null;
      entry.done = true;
    }
  };
  A.halt = function(entry) {
    if (!entry.source) return;
    var source = entry.source;
    // The entry lets go of the source and its handler before stopping it, so a pause or stop is
    // not mistaken for the sound reaching its end.
    entry.source = null;
    source.onended = null;
    try {
      source.stop();
    } catch (e) {}
  };
  A.pause = function(entry) {
    // An entry still being decoded has no source and keeps its offset; the paused flag then holds
    // it back when the buffer arrives.
    if (entry.source) entry.offset = (A.ctx.currentTime - entry.startedAt) * entry.pitch;
    A.halt(entry);
    entry.paused = true;
  };
  A.resume = function(entry) {
    if (!entry.paused) return;
    entry.paused = false;
    if (!entry.done) A.start(entry);
  };
  A.play = function(entry, path) {
    A.load(path).then(function(buffer) {
      // The sound may have been stopped, or replaced by other music, while it was being decoded.
      if (entry.stopped || !buffer) return;
      entry.buffer = buffer;
      if (!entry.paused) A.start(entry);
    });
  };
  return 1;
});

// Silences what sounds but keeps the context and the decoded buffers, which a later st_audio_open
// finds and uses again.
EM_JS(void, st_audio_close, (), {
  var A = Module.stAudio;
  if (!A || !A.ctx) return;
  if (A.music) A.halt(A.music);
  for (var id in A.effects) A.halt(A.effects[id]);
  A.effects = {};
  A.music = null;
});

EM_JS(void, st_music_play, (const char* path, int loop), {
  var A = Module.stAudio;
  if (A.music) {
    // Halting is not enough for music still being decoded: without this flag it would start on top
    // of its successor.
    A.music.stopped = true;
    A.halt(A.music);
  }
  var entry = {id: 0, loop: loop !== 0, pitch: 1, pan: 0, gain: 1, bus: A.musicBus, offset: 0,
               paused: false, done: false, stopped: false, source: null, buffer: null};
  A.music = entry;
  A.play(entry, UTF8ToString(path));
});

EM_JS(void, st_music_stop, (), {
  var A = Module.stAudio;
  if (!A.music) return;
  A.music.stopped = true;
  A.halt(A.music);
  A.music = null;
});

EM_JS(void, st_music_pause, (int pause), {
  var A = Module.stAudio;
  if (!A.music) return;
  if (pause) A.pause(A.music); else A.resume(A.music);
});

// Music still being decoded or paused counts as not done.
EM_JS(int, st_music_done, (), {
  var A = Module.stAudio;
  return !A.music || A.music.done ? 1 : 0;
});

// The volume sits on the bus, so it acts at once on what already sounds and carries over to later
// sounds.
EM_JS(void, st_bus_volume, (int music, float volume), {
  var A = Module.stAudio;
  (music ? A.musicBus : A.effectsBus).gain.value = volume;
});

EM_JS(void, st_audio_preload, (const char* path), { Module.stAudio.load(UTF8ToString(path)); });

// An effect started during a general pause takes over the paused state, so it is decoded now but
// first heard after the resume.
EM_JS(void, st_effect_play, (unsigned id, const char* path, int loop, float pitch, float pan,
                             float gain), {
  var A = Module.stAudio;
  // Locked until the first touch: a one-shot sound would only burst out late.
  if (!loop && !A.running()) return;
  var entry = {id: id, loop: loop !== 0, pitch: pitch > 0 ? pitch : 1, pan: pan, gain: gain,
               bus: A.effectsBus, offset: 0, paused: A.paused, done: false, stopped: false,
               source: null, buffer: null};
  A.effects[id] = entry;
  A.play(entry, UTF8ToString(path));
});

// A one-shot effect removes its entry when it ends, so a late stop with its id finds nothing and
// is ignored.
EM_JS(void, st_effect_stop, (unsigned id), {
  var A = Module.stAudio;
  var entry = A.effects[id];
  if (!entry) return;
  entry.stopped = true;
  A.halt(entry);
  delete A.effects[id];
});

EM_JS(void, st_effects_stop_all, (), {
  var A = Module.stAudio;
  for (var id in A.effects) {
    A.effects[id].stopped = true;
    A.halt(A.effects[id]);
  }
  A.effects = {};
});

EM_JS(void, st_effects_pause_all, (int pause), {
  var A = Module.stAudio;
  A.paused = pause !== 0;
  for (var id in A.effects) {
    if (pause) A.pause(A.effects[id]); else A.resume(A.effects[id]);
  }
});
// clang-format on

namespace web {

WebAudio::WebAudio() {
  _open = st_audio_open() != 0;
  if (!_open) eng::log("audio: this browser gives no sound; sounds are silent");
}

WebAudio::~WebAudio() {
  if (_open) st_audio_close();
}

std::string WebAudio::resolve(const std::string& file) {
  auto path = eng::AssetIndex::getInstance().findAnyExtension(file);
  if (path) return *path;
  // insert reports true just the first time a name is added, so a sound asked for repeatedly is
  // logged once.
  if (_reported.insert(file).second) eng::log("audio: missing sound %s", file.c_str());
  return {};
}

void WebAudio::playBackgroundMusic(const std::string& file, bool loop) {
  // The old music stops before the new file is looked up, so a missing file leaves silence, not
  // the previous tune.
  stopBackgroundMusic();
  const std::string path = resolve(file);
  if (path.empty() || !_open) return;
  st_music_play(path.c_str(), loop ? 1 : 0);
  // Set only once the context is open and a file was found; the other music calls rely on this
  // flag before they reach the JavaScript side.
  _music = true;
  _musicPaused = false;
}

void WebAudio::stopBackgroundMusic() {
  if (!_music) return;
  st_music_stop();
  _music = false;
  _musicPaused = false;
}

void WebAudio::pauseBackgroundMusic() {
  if (!_music) return;
  st_music_pause(1);
  _musicPaused = true;
}

void WebAudio::resumeBackgroundMusic() {
  if (!_music || !_musicPaused) return;
  st_music_pause(0);
  _musicPaused = false;
}

void WebAudio::setBackgroundMusicVolume(float volume) {
  // Kept even without a device, so the getter returns what the game set.
  _musicVolume = eng::detail::clampVolume(volume);
  if (_open) st_bus_volume(1, _musicVolume);
}

bool WebAudio::isBackgroundMusicPlaying() const {
  // The flag stays true when music runs out by itself, so the JavaScript side is asked whether it
  // ended.
  return _music && !_musicPaused && st_music_done() == 0;
}

void WebAudio::preloadEffect(const std::string& file) {
  const std::string path = resolve(file);
  if (_open && !path.empty()) st_audio_preload(path.c_str());
}

unsigned WebAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                              float gain) {
  // The id is taken before anything can fail, so a silent call still returns a fresh one, which
  // stopEffect accepts.
  const unsigned id = _nextId++;
  const std::string path = resolve(file);
  if (!_open || path.empty()) return id;
  // The browser throws at a pan outside -1..1 or a rate of NaN; the game never means those.
  const float side = pan >= -1.0f && pan <= 1.0f ? pan : (pan > 1.0f ? 1.0f : (pan < -1.0f ? -1.0f : 0.0f));
  // A rate out of range falls back to normal speed and is not clamped: 20 gives 1, not 16. NaN
  // fails both comparisons and gives 1 too.
  const float rate = pitch > 0.0f && pitch < 16.0f ? pitch : 1.0f;
  st_effect_play(id, path.c_str(), loop ? 1 : 0, rate, side, eng::detail::clampVolume(gain));
  return id;
}

void WebAudio::stopEffect(unsigned id) {
  if (_open) st_effect_stop(id);
}

void WebAudio::stopAllEffects() {
  if (_open) st_effects_stop_all();
}

void WebAudio::pauseAllEffects() {
  if (_open) st_effects_pause_all(1);
}

void WebAudio::resumeAllEffects() {
  if (_open) st_effects_pause_all(0);
}

void WebAudio::setEffectsVolume(float volume) {
  _effectsVolume = eng::detail::clampVolume(volume);
  if (_open) st_bus_volume(0, _effectsVolume);
}

}  // namespace web
