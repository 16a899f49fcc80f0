// SPDX-License-Identifier: GPL-3.0-or-later
// The descriptor text made from a manifest.
#include "installer/codec/jad_descriptor.h"

#include <gtest/gtest.h>

// Each case passes a manifest with the same archive name and size. The output keeps the manifest's
// line-end style (CR LF, or LF), and an empty manifest gets CR LF. Only the main section is kept;
// URL and size attributes are replaced in place or appended at its end.
TEST(JadDescriptor, MainSectionWithArchiveUrlAndSize) {
    // The per-case name is printed on failure, so a mismatch shows which manifest form broke.
    const struct {
        const char* name;
        QByteArray manifest;
        QByteArray descriptor;
    } cases[] = {
        {"CR LF kept, URL and size added",
         "Manifest-Version: 1.0\r\nMIDlet-Name: Hra\r\nMIDlet-1: Hra, , Hra\r\n\r\n",
         "Manifest-Version: 1.0\r\nMIDlet-Name: Hra\r\nMIDlet-1: Hra, , Hra\r\n"
         "MIDlet-Jar-URL: hra.jar\r\nMIDlet-Jar-Size: 1234\r\n"},
        {"LF kept, no final line end",
         "MIDlet-Name: Hra\nMIDlet-Vendor: Já",
         "MIDlet-Name: Hra\nMIDlet-Vendor: Já\nMIDlet-Jar-URL: hra.jar\nMIDlet-Jar-Size: 1234\n"},
        {"continuation lines joined",
         "MIDlet-Name: Hra\r\nMIDlet-Description: a very long descrip\r\n tion that goes on\r\n  and on\r\n",
         "MIDlet-Name: Hra\r\nMIDlet-Description: a very long description that goes on and on\r\n"
         "MIDlet-Jar-URL: hra.jar\r\nMIDlet-Jar-Size: 1234\r\n"},
        {"per-file sections of a signed archive left out",
         "MIDlet-Name: Hra\r\n\r\nName: Hra.class\r\nSHA1-Digest: abc=\r\n\r\n",
         "MIDlet-Name: Hra\r\nMIDlet-Jar-URL: hra.jar\r\nMIDlet-Jar-Size: 1234\r\n"},
        {"stale size and another archive's URL replaced in place",
         "MIDlet-Jar-URL: http://example.com/Other.jar\nMIDlet-Jar-Size: 999\nMIDlet-Name: Hra\n",
         "MIDlet-Jar-URL: hra.jar\nMIDlet-Jar-Size: 1234\nMIDlet-Name: Hra\n"},
        {"empty URL gets the archive's name",
         "MIDlet-Name: Hra\r\nMIDlet-Jar-URL:\r\n",
         "MIDlet-Name: Hra\r\nMIDlet-Jar-URL: hra.jar\r\nMIDlet-Jar-Size: 1234\r\n"},
        {"lines without a colon left out, with their continuations",
         "MIDlet-Name: Hra\nnot an attribute\n still not\n: no name\nMIDlet-Vendor: Ja\n",
         "MIDlet-Name: Hra\nMIDlet-Vendor: Ja\nMIDlet-Jar-URL: hra.jar\nMIDlet-Jar-Size: 1234\n"},
        {"byte-order mark and NUL bytes left out",
         QByteArrayLiteral("\xEF\xBB\xBFMIDlet-Name: H\0ra\0\0\r\n\0\r\n"),
         "MIDlet-Name: Hra\r\nMIDlet-Jar-URL: hra.jar\r\nMIDlet-Jar-Size: 1234\r\n"},
        {"right size and names in other case kept as they are",
         "midlet-jar-url: hra.jar\nmidlet-jar-size: 1234\n",
         "midlet-jar-url: hra.jar\nmidlet-jar-size: 1234\n"},
        {"a lookalike attribute is not the size",
         "MIDlet-Jar-Size-Old: 5\n",
         "MIDlet-Jar-Size-Old: 5\nMIDlet-Jar-URL: hra.jar\nMIDlet-Jar-Size: 1234\n"},
        {"empty manifest", "", "MIDlet-Jar-URL: hra.jar\r\nMIDlet-Jar-Size: 1234\r\n"},
    };
    // The values "hra.jar" and 1234 appear in every expected descriptor. The case that keeps the
    // lowercase attributes relies on 1234 being the right size, since a different size would be
    // replaced.
    for (const auto& c : cases)
        EXPECT_EQ(DescriptorFromManifest(c.manifest, "hra.jar", 1234), c.descriptor) << c.name;
}
