// The page's side of the web build, run before the program (--pre-js): the
// canvas's layout (a whole-number enlargement with crisp pixels, centred,
// following the window and the device's pixel ratio), the on-screen buttons
// of touch devices, Web Audio, the player's folder in IndexedDB, and what
// tests read (?fixed: the test mode, see src/platform/web/WebBackend.h;
// ?replay=NAME: the program plays replays/NAME of the page's folder).
//
// The game's workers load this file too; everything here is for the page.
if (typeof window !== 'undefined' && typeof document !== 'undefined') {
  (function () {
    const kWidth = 240;
    const kHeight = 320;
    const params = new URLSearchParams(window.location.search);
    const canvas = document.getElementById('canvas');
    const context2d = canvas.getContext('2d', { alpha: false });
    const pad = document.getElementById('pad');
    const note = document.getElementById('note');

    Module.canvas = canvas;
    Module.zarnothFixed = params.has('fixed');
    Module.zarnothStartMs = performance.now();
    Module.zarnothFirstFrameMs = -1;
    Module.zarnothSyncs = 0;  // writes of the player's folder finished
    Module.zarnothAudioPeak = 0;

    // --- the canvas and the buttons
    const touch = 'ontouchstart' in window || navigator.maxTouchPoints > 0;
    Module.zarnothTouch = touch;
    if (touch) {
      document.body.classList.add('touch');
    }
    function layout() {
      const pixelRatio = window.devicePixelRatio || 1;
      const padHeight = touch ? pad.getBoundingClientRect().height : 0;
      const width = window.innerWidth;
      const height = window.innerHeight - padHeight;
      // Device pixels per game pixel: a whole number, at least 1.
      const scale = Math.max(1, Math.floor(Math.min(width * pixelRatio / kWidth,
                                                    height * pixelRatio / kHeight)));
      canvas.style.width = (kWidth * scale / pixelRatio) + 'px';
      canvas.style.height = (kHeight * scale / pixelRatio) + 'px';
      Module.zarnothScale = scale;
    }
    window.addEventListener('resize', layout);
    // A change of the pixel ratio (a zoom, another screen) need not come
    // with a resize: it is looked at every display refresh.
    let ratio = window.devicePixelRatio;
    function watchRatio() {
      if (window.devicePixelRatio !== ratio) {
        ratio = window.devicePixelRatio;
        layout();
      }
      window.requestAnimationFrame(watchRatio);
    }
    window.requestAnimationFrame(watchRatio);
    layout();

    const image = context2d.createImageData(kWidth, kHeight);
    Module.zarnothPresent = function (rgba, width, height) {
      if (width !== kWidth || height !== kHeight) {
        return;
      }
      image.data.set(rgba);
      context2d.putImageData(image, 0, 0);
      if (Module.zarnothFirstFrameMs < 0) {
        Module.zarnothFirstFrameMs = performance.now();
        document.body.classList.add('running');
      }
    };

    // The on-screen buttons press pad buttons: the game's default
    // bindings give them automatic fire (and choosing in menus), the bomb
    // and the quit menu.
    for (const button of pad.querySelectorAll('button')) {
      const code = Number(button.dataset.pad);
      const press = function (down) {
        return function (event) {
          event.preventDefault();
          startAudio();
          if (Module._zarnoth_web_screen_button) {
            Module._zarnoth_web_screen_button(code, down ? 1 : 0);
          }
          button.classList.toggle('held', down);
        };
      };
      button.addEventListener('pointerdown', press(true));
      button.addEventListener('pointerup', press(false));
      button.addEventListener('pointercancel', press(false));
      button.addEventListener('pointerleave', press(false));
      button.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    }

    Module.zarnothFatal = function (text) {
      note.textContent = 'Zarnoth cannot start: ' + text;
      document.body.classList.add('stopped');
    };
    Module.zarnothEnded = function (code) {
      Module.zarnothExitCode = code;
      note.textContent = 'The game has ended. Reload the page to play again.';
      document.body.classList.add('stopped');
    };

    // --- sound: browsers let a page play only after the player's first
    // key or touch.
    let audio = null;
    function startAudio() {
      if (audio !== null || Module.zarnothFixed || !Module._zarnoth_web_audio_mix) {
        return;
      }
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) {
        return;
      }
      const frames = 2048;
      audio = new Context();
      const node = audio.createScriptProcessor(frames, 0, 2);
      const mix = Module._malloc(frames * 2 * 4);
      node.onaudioprocess = function (event) {
        const out = event.outputBuffer;
        const count = out.length;
        Module._zarnoth_web_audio_mix(mix, count, audio.sampleRate);
        const samples = HEAPF32.subarray(mix >> 2, (mix >> 2) + count * 2);
        const left = out.getChannelData(0);
        const right = out.getChannelData(1);
        let peak = Module.zarnothAudioPeak;
        for (let i = 0; i < count; ++i) {
          left[i] = samples[i * 2];
          right[i] = samples[i * 2 + 1];
          peak = Math.max(peak, Math.abs(left[i]), Math.abs(right[i]));
        }
        Module.zarnothAudioPeak = peak;  // the loudest sample played so far
      };
      node.connect(audio.destination);
      audio.onstatechange = function () {
        Module._zarnoth_web_audio_running(audio.state === 'running' ? 1 : 0);
      };
      audio.resume();
    }
    for (const type of ['keydown', 'pointerdown', 'touchstart']) {
      window.addEventListener(type, startAudio, { capture: true });
    }

    // --- the player's folder: IndexedDB, read before the game starts and
    // written back after every save (a file swapped in or deleted) and
    // when the page hides.
    let syncing = false;
    let again = false;
    function save() {
      if (syncing) {
        again = true;
        return;
      }
      syncing = true;
      FS.syncfs(false, function (error) {
        syncing = false;
        if (error) {
          console.warn('Zarnoth: the player\'s files were not saved:', error);
        } else {
          ++Module.zarnothSyncs;
        }
        if (again) {
          again = false;
          save();
        }
      });
    }
    Module.zarnothSave = save;
    // Whether a write of the player's folder is under way or asked for.
    Module.zarnothSaving = function () { return syncing || again; };
    function inUserFolder(path) {
      return typeof path === 'string' && (path === '/user' || path.startsWith('/user/'));
    }
    // --- the music: the page downloads it as Ogg Vorbis (music/, listed in
    // music/music.json by the build) and decodes each track back into the
    // 16-bit PCM wave the game opens, "Data\Stage1.wav" as on the desktop.
    // The fetches and decodes start at once, beside the wasm's and the
    // content's downloads; main waits for all of them (a track that fails
    // is left out, and the game plays without it).
    Module.zarnothMusicMs = -1;  // when the last track was decoded
    const music = fetch('music/music.json')
      .then(function (response) {
        if (!response.ok) throw new Error('music/music.json: ' + response.status);
        return response.json();
      })
      .then(function (tracks) {
        if (!Array.isArray(tracks)) throw new Error('music/music.json is not a list');
        return Promise.all(tracks.map(decodeTrack));
      })
      .catch(function (error) {
        console.warn('Zarnoth: no music:', error);
        return [];
      });
    // A listing's entry names one plain file of the Data folder and a wave
    // of a size the page can hold (under 64 MB); anything else is refused.
    function trackProblem(track) {
      if (typeof track !== 'object' || track === null) return 'not an entry';
      if (!/^[A-Za-z0-9_-]+\.wav$/.test(track.wave) || !/^[A-Za-z0-9_-]+\.ogg$/.test(track.ogg)) {
        return 'not a plain file name';
      }
      if (!Number.isInteger(track.channels) || track.channels < 1 || track.channels > 2 ||
          !Number.isInteger(track.rate) || track.rate < 8000 || track.rate > 96000 ||
          !Number.isInteger(track.frames) || track.frames < 1 ||
          track.frames * track.channels * 2 > 64 * 1024 * 1024) {
        return 'not a wave the game plays';
      }
      return '';
    }
    // Resolves to { name, bytes } (the whole wave file) or null.
    function decodeTrack(track) {
      const problem = trackProblem(track);
      if (problem) {
        console.warn('Zarnoth: a music entry left out (' + problem + '):', JSON.stringify(track));
        return Promise.resolve(null);
      }
      return fetch('music/' + track.ogg)
        .then(function (response) {
          if (!response.ok) throw new Error(response.status);
          return response.arrayBuffer();
        })
        .then(function (encoded) {
          // At the wave's own rate and channels: nothing is resampled.
          const Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
          const context = new Offline(track.channels, track.frames, track.rate);
          return context.decodeAudioData(encoded);
        })
        .then(function (decoded) {
          return { name: track.wave, bytes: waveOf(decoded, track) };
        })
        .catch(function (error) {
          console.warn('Zarnoth: the music ' + track.ogg + ' could not be decoded:', error);
          return null;
        });
    }
    // A canonical 16-bit PCM wave (44-byte head) of exactly track.frames
    // frames: the decoder's own length may differ by its padding.
    function waveOf(decoded, track) {
      const channels = track.channels;
      const frames = track.frames;
      const dataBytes = frames * channels * 2;
      const bytes = new Uint8Array(44 + dataBytes);
      const view = new DataView(bytes.buffer);
      const text = function (at, word) {
        for (let i = 0; i < 4; ++i) bytes[at + i] = word.charCodeAt(i);
      };
      text(0, 'RIFF');
      view.setUint32(4, 36 + dataBytes, true);
      text(8, 'WAVE');
      text(12, 'fmt ');
      view.setUint32(16, 16, true);
      view.setUint16(20, 1, true);  // PCM
      view.setUint16(22, channels, true);
      view.setUint32(24, track.rate, true);
      view.setUint32(28, track.rate * channels * 2, true);
      view.setUint16(32, channels * 2, true);
      view.setUint16(34, 16, true);
      text(36, 'data');
      view.setUint32(40, dataBytes, true);
      const samples = new Int16Array(bytes.buffer, 44, frames * channels);
      const count = Math.min(frames, decoded.length);
      for (let c = 0; c < channels; ++c) {
        const source = decoded.getChannelData(Math.min(c, decoded.numberOfChannels - 1));
        for (let i = 0; i < count; ++i) {
          const v = Math.max(-1, Math.min(1, source[i]));
          samples[i * channels + c] = Math.round(v < 0 ? v * 32768 : v * 32767);
        }
      }
      return bytes;
    }

    Module.preRun = Module.preRun || [];
    Module.preRun.push(function () {
      addRunDependency('zarnoth-music');
      music.then(function (waves) {
        FS.mkdirTree('/zarnoth/Data');
        for (const wave of waves) {
          if (wave !== null) FS.writeFile('/zarnoth/Data/' + wave.name, wave.bytes);
        }
        Module.zarnothMusicMs = performance.now();
        removeRunDependency('zarnoth-music');
      });
    });
    // ?replay=NAME: the program plays replays/NAME from the page's folder,
    // as "--replay" does. Only a plain file name is taken, so the query
    // cannot reach other folders.
    const replay = params.get('replay');
    if (replay !== null) {
      if (!/^[A-Za-z0-9_-]{1,64}\.zrp$/.test(replay)) {
        console.error('Zarnoth: not a replay\'s name: ' + replay);
      } else {
        Module.arguments = ['--replay', '/replay/' + replay];
        const bytes = fetch('replays/' + replay).then(function (response) {
          if (!response.ok) throw new Error('HTTP ' + response.status);
          return response.arrayBuffer();
        });
        Module.preRun.push(function () {
          addRunDependency('zarnoth-replay');
          bytes.then(function (buffer) {
            FS.mkdirTree('/replay');
            FS.writeFile('/replay/' + replay, new Uint8Array(buffer));
          }).catch(function (error) {
            console.error('Zarnoth: the replay ' + replay + ' could not be fetched: ' + error);
          }).finally(function () {
            removeRunDependency('zarnoth-replay');
          });
        });
      }
    }
    Module.preRun.push(function () {
      FS.mkdir('/user');
      FS.mount(IDBFS, {}, '/user');
      addRunDependency('zarnoth-user');
      FS.syncfs(true, function (error) {
        if (error) {
          console.warn('Zarnoth: the player\'s files could not be read:', error);
        }
        removeRunDependency('zarnoth-user');
      });
      const rename = FS.rename;
      FS.rename = function (from, to) {
        const result = rename.apply(FS, arguments);
        if (inUserFolder(to)) {
          save();
        }
        return result;
      };
      const unlink = FS.unlink;
      FS.unlink = function (path) {
        const result = unlink.apply(FS, arguments);
        if (inUserFolder(path)) {
          save();
        }
        return result;
      };
    });
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') {
        save();
      }
    });
    // Leaving for good ends the game as closing its window would, so the
    // screen showing saves what it keeps; a page kept for going back to
    // (persisted) stays as it is.
    window.addEventListener('pagehide', function (event) {
      if (!event.persisted && Module._zarnoth_web_close) {
        Module._zarnoth_web_close();
      }
      save();
    });
  })();
}
