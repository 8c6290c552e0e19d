#pragma once
// Background work that must not take the cores from the UI thread.

// Lowers the calling thread's share of the cores when other threads want them; the
// threads it starts afterwards inherit the lower share. It cannot be raised again.
void LowerThisThreadPriority();
