// Pointer and touch input on the screen: the wheel, swipes and the status row's words, each as
// the keys it stands for, given through viewer.giveKey like a key press.
//   viewer: { giveKey, isWaiting, statusRowText, scale } (scale: the screen's, now)
function listenToPointer(stage, screen, viewer) {
  const rows = 25, columns = 80;
  const { up, down, left, right, pageUp, pageDown } = biosKeys;
  const giveKey = viewer.giveKey;
  const giveKeys = (key, count) => {
    for (let k = 0; k < count; ++k) giveKey(key);
  };
  // A wheel notch (100 pixels in most browsers, 3 lines in others) moves about 3 lines.
  const wheelLinePixels = 33, textRows = 23;
  const barWords = {
    "Esc=Quit": biosKeys.escape, "T=Print": biosKeys.write, "F=Find": biosKeys.find, "C=Cont": biosKeys.findAgain,
    "\x18": up, "\x19": down, "\x1a": right, "\x1b": left, PgUp: pageUp, PgDn: pageDown,
    Home: biosKeys.home, End: biosKeys.end,
  };

  function wheelPixels(event, delta) {
    if (event.deltaMode === 1) return delta * wheelLinePixels;
    if (event.deltaMode === 2) return delta * wheelLinePixels * textRows;
    return delta;
  }

  // Whole lines given, the rest kept for the next turn. A page turned at once, or within a fling's
  // few milliseconds (a trackpad's or a spun wheel's burst), is a page.
  const wheelRest = { x: 0, y: 0 }, pagePixels = wheelLinePixels * textRows, flingMilliseconds = 120;
  let burst = [];
  function onWheel(event) {
    event.preventDefault();
    const y = wheelPixels(event, event.deltaY), x = wheelPixels(event, event.deltaX);
    burst = burst.filter((turn) => event.timeStamp - turn.time < flingMilliseconds);
    burst.push({ time: event.timeStamp, y });
    if (Math.abs(burst.reduce((sum, turn) => sum + turn.y, 0)) >= pagePixels) {
      wheelRest.y = 0;
      burst = [];
      giveKey(y > 0 ? pageDown : pageUp);
      return;
    }
    wheelRest.y += y;
    const lines = Math.trunc(wheelRest.y / wheelLinePixels);
    wheelRest.y -= lines * wheelLinePixels;
    giveKeys(lines > 0 ? down : up, Math.abs(lines));
    // Sideways the viewer moves by its own step, so a step takes a longer turn.
    wheelRest.x += x;
    const steps = Math.trunc(wheelRest.x / (3 * wheelLinePixels));
    wheelRest.x -= steps * 3 * wheelLinePixels;
    giveKeys(steps > 0 ? right : left, Math.abs(steps));
  }

  // The cell under a point of the page, as [row, column], or null off the screen.
  function cellAt(x, y) {
    const box = screen.getBoundingClientRect();
    const row = Math.floor(((y - box.top) / box.height) * rows), column = Math.floor(((x - box.left) / box.width) * columns);
    return row >= 0 && row < rows && column >= 0 && column < columns ? [row, column] : null;
  }

  // The word of the status row at a column, between commas (the arrows after "Keys=" are words).
  function statusWordAt(column) {
    const row = viewer.statusRowText();
    if (row[column] === ",") return null;
    const begin = row.lastIndexOf(",", column) + 1, end = row.indexOf(",", column);
    return row.slice(begin, end < 0 ? columns : end).replace(/^Keys=/, "");
  }

  // A click or a tap on the key bar of the status row presses the key its word names.
  function onClick(event) {
    const cell = cellAt(event.clientX, event.clientY);
    if (!cell || cell[0] !== rows - 1 || !viewer.isWaiting()) return;
    const key = barWords[statusWordAt(cell[1])];
    if (key !== undefined) giveKey(key);
  }

  // A swipe up or down scrolls by lines as the finger moves, a fast one a page more at its end;
  // a swipe sideways moves the view one step.
  let swipe = null;
  const flingPixelsPerMillisecond = 0.8;
  function onTouchStart(event) {
    if (event.touches.length !== 1) return (swipe = null);
    const touch = event.touches[0];
    swipe = { x: touch.clientX, y: touch.clientY, time: event.timeStamp, lines: 0, dx: 0, dy: 0 };
  }

  function onTouchMove(event) {
    event.preventDefault();
    if (!swipe || event.touches.length !== 1) return;
    const touch = event.touches[0];
    swipe.dx = touch.clientX - swipe.x;
    swipe.dy = touch.clientY - swipe.y;
    if (Math.abs(swipe.dx) > Math.abs(swipe.dy)) return;
    const linePixels = Math.max(23 * viewer.scale(), 12);
    const lines = Math.trunc(-swipe.dy / linePixels);
    if (lines !== swipe.lines) giveKeys(lines > swipe.lines ? down : up, Math.abs(lines - swipe.lines));
    swipe.lines = lines;
  }

  function onTouchEnd(event) {
    if (!swipe) return;
    const { dx, dy } = swipe, time = Math.max(event.timeStamp - swipe.time, 1);
    swipe = null;
    if (Math.abs(dx) > 40 && Math.abs(dx) > 2 * Math.abs(dy)) giveKey(dx < 0 ? right : left);
    else if (Math.abs(dy) > 80 && Math.abs(dy) / time > flingPixelsPerMillisecond) giveKey(dy < 0 ? pageDown : pageUp);
  }

  stage.addEventListener("wheel", onWheel, { passive: false });
  stage.addEventListener("click", onClick);
  stage.addEventListener("touchstart", onTouchStart, { passive: true });
  stage.addEventListener("touchmove", onTouchMove, { passive: false });
  stage.addEventListener("touchend", onTouchEnd);
}
