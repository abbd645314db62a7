/*
 * Looks up a message by key in one of two languages. The strings are fragments: callers add the
 * path, the name or the score themselves.
 */
#include "services/HostTexts.h"

namespace host {

std::string HostTexts::get(Key key, fw::Language language) {
    // Every language other than Japanese gets the English text.
    const bool ja = language == fw::Language::Japanese;
    switch (key) {
        case Key::ShareTitle:
            return ja ? "結果をシェア" : "Share the result";
        case Key::ShareTextCopied:
            return ja ? "結果の文章をクリップボードにコピーしました。"
                      : "The result text is on the clipboard.";
        case Key::ShareTextNotCopied:
            return ja ? "クリップボードが使えません。結果の文章:"
                      : "The clipboard cannot be used. The result text:";
        case Key::SharePictureSaved:
            return ja ? "画像を保存しました:" : "The picture was saved as:";
        case Key::SharePictureNotSaved:
            return ja ? "画像を保存できませんでした。" : "The picture could not be saved.";
        case Key::BoardsTitle:
            return ja ? "ランキング" : "Leaderboards";
        case Key::BoardsPlayer:
            // Ends in a space because the name is joined on the same line.
            return ja ? "プレイヤー: " : "Player: ";
        case Key::BoardLevel:
            return ja ? "クリアしたレベル" : "Level cleared";
        case Key::BoardStars:
            return ja ? "スターの数" : "Stars";
        case Key::BoardGames:
            return ja ? "対局数" : "Games played";
        case Key::NoScore:
            return "-";
    }
    // Reached only by a value outside the enumeration; without a default case, compilers can warn
    // when a new key has no text.
    return {};
}

}  // namespace host
