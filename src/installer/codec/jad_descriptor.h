#pragma once
#include <QByteArray>

// The descriptor (.jad) of a Java archive, made from the archive's manifest.
// A descriptor carries the main section's attributes one per line, so
// continuation lines are joined and the per-file sections of a signed
// archive are left out. A phone refuses a descriptor without the archive's
// URL and exact size, so "MIDlet-Jar-URL" is added when missing and
// "MIDlet-Jar-Size" added or corrected; every other line stays as it is,
// with the manifest's line ends and bytes.
QByteArray DescriptorFromManifest(const QByteArray& manifest, const QByteArray& jarUrl, qint64 jarSize);
