// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>

// The descriptor (.jad) of a Java archive, made from the archive's manifest.
// A descriptor carries the main section's attributes one per line, so
// continuation lines are joined and the per-file sections of a signed
// archive are left out. A phone refuses a descriptor without the archive's
// URL and exact size, so "MIDlet-Jar-URL" is added, or set to the archive's
// own name when it is empty or names another archive, and "MIDlet-Jar-Size"
// added or corrected. Lines that are no "name: value" attribute, a leading
// byte-order mark and NUL bytes are left out; every other line stays as it
// is, with the manifest's line ends and bytes.
QByteArray DescriptorFromManifest(const QByteArray& manifest, const QByteArray& jarUrl, qint64 jarSize);
