/*
 * Holds the hosts' own messages as fixed text, one switch case per key with both languages side by
 * side. A single test picks the language, so whatever is not Japanese gets English. Nothing is
 * stored or formatted here: a text that ends in a colon is completed by the caller, which adds the
 * path, name or result.
 */
#include "services/HostTexts.h"

namespace host {

// The switch has no default, so compilers that check enum switches can warn when a new key has no
// case here. A new key needs both of its texts in that one case.
std::string HostTexts::get(Key key, fw::Language language) {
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
        case Key::SharePictureDownloaded:
            return ja ? "画像はダウンロードフォルダーに保存しました。"
                      : "The picture went to your downloads folder.";
        case Key::BoardsTitle:
            return ja ? "ランキング" : "Leaderboards";
        // The space at the end belongs to the text, since the name goes on the same line; the
        // share texts that end in a colon have none, as theirs goes on the next line.
        case Key::BoardsPlayer:
            return ja ? "プレイヤー: " : "Player: ";
        case Key::BoardLevel:
            return ja ? "クリアしたレベル" : "Level cleared";
        case Key::BoardStars:
            return ja ? "スターの数" : "Stars";
        case Key::BoardGames:
            return ja ? "対局数" : "Games played";
        // The same sign in both languages, so the language is not looked at.
        case Key::NoScore:
            return "-";
        case Key::CannotRunTitle:
            return ja ? "ゲームを開始できません" : "The game cannot run";
        // Adjacent literals are joined with nothing between them, so the Japanese text may be
        // split in the middle of a word. The English pieces need their own space at the split, or
        // two words would run together.
        case Key::NotStarted:
            return ja ? "起動できませんでした。ゲームのファイルがないか壊れています。再読み込みし"
                        "ても直らない場合は、サイトのゲームが壊れています。"
                      : "It did not start: a file of the game is missing or damaged. Reload "
                        "the page; if this stays, the site's copy of the game is broken.";
        case Key::NoCanvas:
            return ja ? "描画できる領域がありません。" : "The browser gave no canvas to draw on.";
        case Key::NoWebGL:
            return ja ? "ブラウザーで描画できません(WebGL が無効かもしれません)。"
                      : "The browser could not draw (is WebGL turned off?).";
        case Key::EndedTitle:
            return ja ? "終了しました" : "The game has ended";
        case Key::Ended:
            return ja ? "遊んでくれてありがとうございました。" : "Thank you for playing.";
        // This title heads the three reasons that follow, each of which warns that play is lost on
        // a reload. StorageFailed has its own title because it says that later results are kept
        // again once there is space.
        case Key::StorageRefusedTitle:
            return ja ? "データを保存できません" : "Progress cannot be kept";
        case Key::StorageRefused:
            return ja ? "このブラウザーはデータの保存を許可していません(プライベートモードなど)。"
                        "今回のプレイは再読み込みで消えます。"
                      : "This browser refuses to store data (private mode?). What you play now "
                        "is lost when the page reloads.";
        case Key::StorageBlocked:
            return ja ? "別のタブが古い版のゲームの保存領域を開いたままです。ゲームの他のタブを閉"
                        "じて再読み込みしてください。それまでのプレイは再読み込みで消えます。"
                      : "Another tab holds this game's storage open at an older version. Close "
                        "the game's other tabs and reload; until then, what you play now is "
                        "lost when the page reloads.";
        case Key::StorageSilent:
            return ja ? "ブラウザーの保存領域が応答しません。今回のプレイは再読み込みで消えます。"
                        "再読み込みで直ることがあります。"
                      : "The browser's storage does not answer. What you play now is lost when "
                        "the page reloads; reloading may bring the storage back.";
        case Key::StorageFailedTitle:
            return ja ? "データを保存できませんでした" : "Progress could not be saved";
        case Key::StorageFailed:
            return ja ? "ブラウザーの保存領域がいっぱいか、使えません。空きを作ると次の結果から保"
                        "存されます。"
                      : "The browser's storage is full or unavailable. Free some space and the "
                        "next result is kept again.";
    }
    // Each listed key returns above; this is reached only by a value outside the enum, such as one
    // cast from a number.
    return {};
}

}  // namespace host
