// WebPlayer's JavaScript side: the page's keydown and touch listeners queue the player's
// commands in Module.pellumPlayer, and web_player.cpp takes them once a frame.
mergeInto(LibraryManager.library, {
  // The commands' numbers are Player::Command's, handed over by the module; a tap (a touch that
  // ends on the canvas) pauses. The keys the show uses keep their page defaults (scrolling) from
  // happening, but only over the show itself: while a control has focus (typing, a select, a
  // button) or a panel is up, the keys are the page's.
  listenForInput__sig: 'viiii',
  listenForInput: function(pause, back, forward, home) {
    var player = Module.pellumPlayer = {commands: []};
    var keys = {' ': pause, 'ArrowLeft': back, 'ArrowRight': forward, 'Home': home};
    function forThePage(target) {
      return (target instanceof Element &&
              !!target.closest('input, textarea, select, button, a[href], iframe, [contenteditable]')) ||
             !!document.querySelector('.panel.shown');
    }
    window.addEventListener('keydown', function(event) {
      if (!(event.key in keys) || event.defaultPrevented || forThePage(event.target)) return;
      player.commands.push(keys[event.key]);
      event.preventDefault();
    });
    document.getElementById('canvas').addEventListener('touchend', function(event) {
      if (event.changedTouches.length != 1) return;
      player.commands.push(pause);
      event.preventDefault();
    });
  },

  takeCommand__sig: 'i',
  takeCommand: function() {
    var player = Module.pellumPlayer;
    return player && player.commands.length ? player.commands.shift() : -1;
  },

  dropCommands__sig: 'v',
  dropCommands: function() {
    if (Module.pellumPlayer) Module.pellumPlayer.commands = [];
  },
});
