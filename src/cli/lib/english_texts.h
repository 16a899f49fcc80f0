// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Loads the English language file into the language table, for the engines'
// messages; false when it cannot be found (the table stays as it was).
bool LoadEnglishTexts();
