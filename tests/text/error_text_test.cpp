/*
 * Checks error_text against a table of finished sentences, so that each listed error's wording,
 * numbers and punctuation are fixed in Portuguese and English. The errors are made with
 * UpdateError's own builders, some then given a cause with because, and the whole returned text
 * has to match. A second test fixes the numbers behind three of the error kinds. A change of
 * wording therefore has to be made here too, in both languages.
 */
#include "text/error_text.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

// One error with its two expected texts. Both languages sit in one row so that a value put into
// one sentence, such as a file name or a size, is checked in the other as well. Rows are filled by
// position, so the Portuguese text has to come before the English one; swapped texts would fail
// both checks.
struct ErrorCase {
  UpdateError error;
  const char* pt;
  const char* en;
};

// A free-form detail goes in parentheses at the end, while values such as a file name, a build or
// an HTTP code go into the sentence itself. Sizes come in two kinds. Limits are counted in binary
// units, 4194304 / 1048576 = 4 MiB, but disk space in decimal ones: 1342177280 / 1000000000 =
// 1.34, shown as 1.3 GB, and 943718400 / 1000000 = 943.7 MB. Portuguese writes these with a
// decimal comma, as in 1,3 GB.
TEST(ErrorText, EveryKindInBothLanguages) {
  // A cause changes the text in one of two ways. With insecure_redirect the sentence stays that of
  // the network or download error, and only the detail in parentheses is replaced, so the curl
  // message is not shown. With folder_busy and data_folder_gone the general disk sentence gives
  // way to one about what happened, and the detail, such as "lock: busy", is kept. file_held has
  // one wording that names the program holding the file and another for when no program is given.
  const ErrorCase cases[] = {
      {UpdateError::network(""),
       "Não foi possível falar com o servidor de atualização. Confira a internet e tente de "
       "novo. ()",
       "Could not reach the update server. Check your internet and try again. ()"},
      {UpdateError::http(503),
       "O servidor de atualização respondeu com erro (HTTP 503). Tente de novo em alguns minutos.",
       "The update server answered with an error (HTTP 503). Try again in a few minutes."},
      {UpdateError::not_published(),
       "O cliente Unity ainda não foi publicado. Use o cliente principal.",
       "The Unity client has not been published yet. Use the main client."},
      {UpdateError::bad_signature(), "A assinatura da atualização não confere. Nada foi instalado.",
       "The update signature does not match. Nothing was installed."},
      {UpdateError::bad_list("files"),
       "A lista de atualização é inválida. Nada foi instalado. (files)",
       "The update list is invalid. Nothing was installed. (files)"},
      {UpdateError::older(41, 42),
       "A atualização do servidor (41) é mais velha que a sua (42). Nada foi mudado.",
       "The server update (41) is older than yours (42). Nothing was changed."},
      {UpdateError::corrupt("data/a.pak"),
       "O arquivo data/a.pak veio corrompido. Nada foi instalado. Tente de novo.",
       "The file data/a.pak arrived damaged. Nothing was installed. Try again."},
      {UpdateError::download("a.pak", "timeout"),
       "Falha ao baixar a.pak. Tente de novo. O que já veio não se perde. (timeout)",
       "Could not download a.pak. Try again. What already arrived is kept. (timeout)"},
      {UpdateError::install_failed("m"),
       "Não foi possível instalar os arquivos. Os antigos foram devolvidos. Feche o jogo e tente "
       "de novo. (m)",
       "Could not install the files. The old ones were put back. Close the game and try again. "
       "(m)"},
      {UpdateError::rollback_failed("m"),
       "A instalação falhou e os arquivos antigos não voltaram todos. Abra o launcher de novo "
       "para consertar. (m)",
       "The install failed and not every old file came back. Open the launcher again to repair "
       "it. (m)"},
      {UpdateError::config("manifest"),
       "Configuração do launcher inválida (launcher.json). Baixe o jogo de novo no site. "
       "(manifest)",
       "The launcher settings (launcher.json) are invalid. Download the game again from the "
       "website. (manifest)"},
      // What the launcher found itself is said in the player's language.
      {UpdateError::list_too_large(4194304),
       "A lista de atualização é inválida. Nada foi instalado. (a lista de atualização tem mais "
       "de 4 MiB)",
       "The update list is invalid. Nothing was installed. (the update list is larger than 4 "
       "MiB)"},
      {UpdateError::config_too_large(1048576),
       "Configuração do launcher inválida (launcher.json). Baixe o jogo de novo no site. (o "
       "launcher.json tem mais de 1 MiB)",
       "The launcher settings (launcher.json) are invalid. Download the game again from the "
       "website. (launcher.json is larger than 1 MiB)"},
      {UpdateError::network("curl 1: Protocol \"http\" not supported")
           .because(UpdateError::Cause::insecure_redirect),
       "Não foi possível falar com o servidor de atualização. Confira a internet e tente de "
       "novo. (o servidor redirecionou para um endereço que não é https)",
       "Could not reach the update server. Check your internet and try again. (the server "
       "redirected to an address that is not https)"},
      {UpdateError::download("a.pak", "curl 1: Protocol \"http\" not supported")
           .because(UpdateError::Cause::insecure_redirect),
       "Falha ao baixar a.pak. Tente de novo. O que já veio não se perde. (o servidor "
       "redirecionou para um endereço que não é https)",
       "Could not download a.pak. Try again. What already arrived is kept. (the server "
       "redirected to an address that is not https)"},
      {UpdateError::game_missing("Vormi.exe"),
       "O programa do jogo (Vormi.exe) não está na pasta. Atualize ou baixe o jogo de novo.",
       "The game program (Vormi.exe) is not in the folder. Update or download the game again."},
      {UpdateError::disk("write: No space"),
       "Erro com arquivos no disco. Confira o espaço livre. (write: No space)",
       "Disk error. Check the free space. (write: No space)"},
      // The Disk errors whose cause the player can act on say what happened instead.
      {UpdateError::disk("lock: busy").because(UpdateError::Cause::folder_busy),
       "Outro launcher está atualizando esta pasta do jogo. Espere ele terminar e tente de novo. "
       "(lock: busy)",
       "Another launcher is updating this game folder. Wait until it finishes, then try again. "
       "(lock: busy)"},
      {UpdateError::file_held("data.pack", "Vormi.exe, PID 4242", "data.pack: in use"),
       "O arquivo data.pack está aberto em outro programa (Vormi.exe, PID 4242), então nada foi "
       "mudado. Feche esse programa e tente de novo. (data.pack: in use)",
       "The file data.pack is open in another program (Vormi.exe, PID 4242), so nothing was "
       "changed. Close that program, then try again. (data.pack: in use)"},
      {UpdateError::file_held("data.pack", "", "data.pack: in use"),
       "O arquivo data.pack está aberto em outro programa, então nada foi mudado. Feche o jogo e "
       "os programas que possam estar usando o arquivo e tente de novo. (data.pack: in use)",
       "The file data.pack is open in another program, so nothing was changed. Close the game "
       "and any program that may be using the file, then try again. (data.pack: in use)"},
      {UpdateError::disk("write: gone").because(UpdateError::Cause::data_folder_gone),
       "A pasta de dados do launcher (.quarnel_launcher) foi apagada durante a atualização. Tente "
       "de novo. (write: gone)",
       "The launcher's data folder (.quarnel_launcher) was deleted while the update was running. "
       "Try again. (write: gone)"},
      {UpdateError::cannot_start("Vormi.exe", "Exec format error"),
       "O sistema não conseguiu iniciar o programa Vormi.exe. (Exec format error)",
       "The system could not start the program Vormi.exe. (Exec format error)"},
      {UpdateError::no_space(1342177280, 943718400),
       "Falta espaço em disco: precisa de 1,3 GB, tem 943,7 MB. Libere espaço no disco ou "
       "escolha outra pasta.",
       "Not enough disk space: 1.3 GB needed, 943.7 MB free. Free some disk space or pick "
       "another folder."},
      {UpdateError::dev_unity(),
       "O cliente Unity publicado é uma versão de desenvolvimento, sem a chave do cliente, e não "
       "é oferecido aos jogadores. Nada foi instalado. Use o cliente principal.",
       "The published Unity client is a development build without the client key and is not "
       "offered to players. Nothing was installed. Use the main client."},
  };
  // A mismatch in one language does not hide the other, nor the rows after it, because EXPECT_EQ
  // records the failure and lets the loop go on.
  for (const auto& c : cases) {
    EXPECT_EQ(error_text(c.error, Lang::pt), c.pt);
    EXPECT_EQ(error_text(c.error, Lang::en), c.en);
  }
}

// Three fixed points notice a kind added or removed between them, since that shifts the numbers
// after it unless they are assigned by hand. For example, one more kind between Network and Config
// would make Config 11. Two kinds that trade places between these points would go unnoticed. A new
// kind fits after DevUnity without moving any of the three.
TEST(ErrorText, KindNumbersAreFixed) {
  EXPECT_EQ(static_cast<int>(UpdateError::Kind::Network), 0);
  EXPECT_EQ(static_cast<int>(UpdateError::Kind::Config), 10);
  EXPECT_EQ(static_cast<int>(UpdateError::Kind::DevUnity), 14);
}

}  // namespace
}  // namespace quarnel
