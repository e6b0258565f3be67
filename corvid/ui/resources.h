// The program's built-in pictures, style sheets and translations live in a
// static library, so whoever shows windows registers them once before.
#pragma once

void initCorvidResources();
