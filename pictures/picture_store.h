#pragma once

namespace velmark {

/// The picture handler of a POS product, which the workspace's table of editions chooses.
enum class PictureHandlerKind { Rms, Cre, LsOne, Navision, SystemFive, Unify, QuickBooks, Pos2009 };

/// Where the POS product's picture directory is looked for, after the user's own choice.
enum class PictureDirectorySource {
    Unknown,       ///< Nowhere: the fallback under the user's pictures.
    Rms,           ///< The folder configured for the edition, else RMS's own registry keys.
    RetailHero,    ///< Retail Hero's configuration file.
    RetailPro,     ///< The registry keys of Retail Pro 8, else 9.
    NotApplicable, ///< The pictures are in the database.
};

/// How an edition keeps its pictures.
struct PictureStore
{
    PictureHandlerKind handler = PictureHandlerKind::Rms;
    PictureDirectorySource directory = PictureDirectorySource::Unknown;
};

} // namespace velmark
