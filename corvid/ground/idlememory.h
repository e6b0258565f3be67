// What the program gives back when a synchronisation has ended and it goes
// back to waiting in the tray, often for hours.
#pragma once

// Frees the device library's reserve of sample blocks (kept so that the
// next large exercise of a run decodes without asking the heap again) and
// hands the heap's free pages, in every thread's arena, back to the system.
// Nothing that is still in use is touched; the next run fills both again.
void releaseIdleMemory();

// Makes every thread of the program allocate from the one heap arena of the
// main thread, unless the environment chose the number of arenas. Called
// before the first thread starts.
void useOneHeapArena();
