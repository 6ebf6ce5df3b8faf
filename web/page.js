// The game's page: checks what the game needs of the browser, shows the download's progress,
// starts the game's script, and keeps the canvas, the full screen, the sound and the save in
// step with the page. Every problem is told on the page, never a blank canvas.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var statusText = document.getElementById('status');
  var turn = document.getElementById('turn');

  function problem(text) {
    document.getElementById('problemText').textContent = text;
    document.getElementById('problem').classList.remove('hidden');
    loading.classList.add('hidden');
    window.vilarejoProblem = text;
  }

  // A phone held upright is asked to turn (the game is laid out for a wide screen).
  function phoneSized() { return Math.min(screen.width, screen.height) <= 600; }
  function checkOrientation() {
    var upright = window.innerHeight > window.innerWidth;
    turn.classList.toggle('hidden', !(upright && phoneSized()));
  }
  window.addEventListener('resize', checkOrientation);
  window.addEventListener('orientationchange', checkOrientation);
  checkOrientation();

  var probe = document.createElement('canvas');
  if (!probe.getContext('webgl2')) {
    problem('Este navegador não tem WebGL 2, que o jogo usa para desenhar. Atualize o navegador ou ative a aceleração gráfica.');
    return;
  }
  if (!window.indexedDB) {
    problem('Este navegador não deixa o jogo guardar o progresso (IndexedDB desligado, talvez numa janela privativa).');
    return;
  }

  var started = false;
  window.Module = {
    canvas: canvas,
    phoneSized: phoneSized(),
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    setStatus: function (t) {
      // "Downloading data... (done/total)" while the game's files come in.
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(t);
      if (m) {
        fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
        statusText.textContent = 'Baixando… ' + Math.round(Number(m[1]) / 1048576) + ' de ' + Math.round(Number(m[2]) / 1048576) + ' MB';
      } else if (!t) {
        fill.style.width = '100%';
      } else {
        statusText.textContent = 'Preparando…';
      }
    },
    onRuntimeInitialized: function () { started = true; },
    postRun: [function () { loading.classList.add('hidden'); canvas.focus(); }],
    gameFailed: function (why) { problem('O jogo não conseguiu abrir a janela: ' + why); },
    storageFailed: function (why) {
      if (/quota|full|QuotaExceeded/i.test(why))
        problem('O armazenamento do navegador está cheio: o progresso não pode ser guardado. Libere espaço e recarregue.');
      else
        problem('O navegador recusou o armazenamento do jogo (' + why + '): o progresso não pode ser guardado.');
    },
    tourDone: function (status) { window.vilarejoTour = { status: status }; },
    gameEnded: function () { problem('O jogo terminou. Recarregue a página para jogar de novo.'); },
    onAbort: function (what) { problem('O jogo parou com um erro: ' + what); }
  };

  // The first tap or key: the full screen on a phone, and the sound (browsers start it muted).
  function firstTouch() {
    window.removeEventListener('pointerdown', firstTouch, true);
    window.removeEventListener('keydown', firstTouch, true);
    if (phoneSized() && document.documentElement.requestFullscreen && !document.fullscreenElement)
      document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch(function () {});
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
  }
  window.addEventListener('pointerdown', firstTouch, true);
  window.addEventListener('keydown', firstTouch, true);

  // The save is written back whenever the page may go away.
  function keepSave() { if (started && Module.syncSaves) Module.syncSaves(); }
  document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'hidden') keepSave(); });
  window.addEventListener('pagehide', keepSave);

  window.addEventListener('error', function (e) { if (!started) problem('O jogo não pôde ser carregado: ' + e.message); });
  var script = document.createElement('script');
  script.src = 'vilarejo.js';
  script.onerror = function () { problem('Os arquivos do jogo não puderam ser baixados. Verifique a conexão e recarregue.'); };
  document.body.appendChild(script);
})();
