// The page's own words in the viewer's language: one table, English first, keyed by the English
// text; a missing word falls back to English. The language is the first of navigator.languages
// the table has, or ?lang=xx. Right-to-left languages lay the panels out right to left. The
// tab's title and the console stay in English. The module's refusal lines are English: they
// are matched against the table's English patterns and said again in the language.
// web/Makefile puts this script into the page's own script, in index.html.
var pellumWords = (function() {
  'use strict';
  var english = [
    'Loading…',
    'Go fullscreen?',
    'Full screen',
    'Window',
    'Make your own',
    'Your greeting: a title, then up to nine paragraphs of up to three lines, blank lines between.',
    'Preview',
    'title',
    'Copy link',
    'Back',
    'Save as video',
    'This greeting cannot be shown:',
    'The show is over.',
    'Play again',
    'Size',
    'Rate',
    'Save',
    'Cancel',
    'The show cannot run in this browser.',
    '{reason}: the show runs without music.',
    'Press Ctrl+C to copy the link.',
    'Link copied.',
    'Starting',
    'Cancelling',
    'Cancelled: nothing was saved.',
    '{time} left',
    'Save {name} again',
    'line {n}: the font has no character {code}',
    'line {n}, column {c}: not UTF-8 ({why})',
    'line {n}: more than nine paragraphs after the title',
    'line {n}: a paragraph of more than three lines',
    'line {n}: too long to read on screen ({w} units wide, at most {m})',
    'holds no text',
    'empty',
    'too large ({size} bytes, at most {max})',
    'the link does not hold base64url text',
    'Share',
    'Loading: {share} %',
    'The show starts in a moment…',
    'Waiting for the music…',
    'Waiting for the pictures…'
  ];
  // Each language's words in the order of `english`; null keeps the English.
  var languages = {
    de: ['Wird geladen…', 'Vollbild?', 'Vollbild', 'Fenster', 'Eigenen Gruß schreiben',
      'Dein Gruß: ein Titel, dann bis zu neun Absätze mit bis zu drei Zeilen, durch Leerzeilen getrennt.',
      'Vorschau', 'Titel', 'Link kopieren', 'Zurück', 'Als Video speichern', 'Dieser Gruß kann nicht gezeigt werden:',
      'Die Show ist vorbei.', 'Noch einmal', 'Größe', 'Bildrate', 'Speichern', 'Abbrechen',
      'Die Show läuft in diesem Browser nicht.', '{reason}: Die Show läuft ohne Musik.',
      'Strg+C drücken, um den Link zu kopieren.', 'Link kopiert.', 'Beginnt', 'Wird abgebrochen',
      'Abgebrochen: Nichts wurde gespeichert.', 'noch {time}', '{name} erneut speichern',
      'Zeile {n}: Die Schrift hat kein Zeichen {code}', 'Zeile {n}, Spalte {c}: kein UTF-8 ({why})',
      'Zeile {n}: mehr als neun Absätze nach dem Titel', 'Zeile {n}: ein Absatz mit mehr als drei Zeilen',
      'Zeile {n}: zu lang, um auf dem Bildschirm lesbar zu sein ({w} Einheiten breit, höchstens {m})',
      'enthält keinen Text', 'leer', 'zu groß ({size} Bytes, höchstens {max})', 'der Link enthält keinen base64url-Text', 'Teilen',
      'Wird geladen: {share} %', 'Die Show beginnt gleich…', 'Warte auf die Musik…', 'Warte auf die Bilder…'],
    fr: ['Chargement…', 'Plein écran ?', 'Plein écran', 'Fenêtre', 'Créer le vôtre',
      'Votre message : un titre, puis jusqu’à neuf paragraphes d’au plus trois lignes, séparés par des lignes vides.',
      'Aperçu', 'titre', 'Copier le lien', 'Retour', 'Enregistrer en vidéo', 'Ce message ne peut pas être affiché :',
      'Le spectacle est terminé.', 'Rejouer', 'Taille', 'Cadence', 'Enregistrer', 'Annuler',
      'Le spectacle ne peut pas fonctionner dans ce navigateur.', '{reason} : le spectacle continue sans musique.',
      'Appuyez sur Ctrl+C pour copier le lien.', 'Lien copié.', 'Démarrage', 'Annulation',
      'Annulé : rien n’a été enregistré.', '{time} restantes', 'Enregistrer {name} à nouveau',
      'ligne {n} : la police n’a pas le caractère {code}', 'ligne {n}, colonne {c} : pas de l’UTF-8 ({why})',
      'ligne {n} : plus de neuf paragraphes après le titre', 'ligne {n} : un paragraphe de plus de trois lignes',
      'ligne {n} : trop longue pour être lue à l’écran ({w} unités de large, au plus {m})',
      'ne contient aucun texte', 'vide', 'trop grand ({size} octets, au plus {max})',
      'le lien ne contient pas de texte base64url', 'Partager',
      'Chargement : {share} %', 'Le spectacle commence dans un instant…', 'En attente de la musique…', 'En attente des images…'],
    es: ['Cargando…', '¿Pantalla completa?', 'Pantalla completa', 'Ventana', 'Crea el tuyo',
      'Tu felicitación: un título y luego hasta nueve párrafos de hasta tres líneas, separados por líneas en blanco.',
      'Vista previa', 'título', 'Copiar enlace', 'Volver', 'Guardar como vídeo', 'Esta felicitación no se puede mostrar:',
      'El espectáculo ha terminado.', 'Ver otra vez', 'Tamaño', 'Fotogramas', 'Guardar', 'Cancelar',
      'El espectáculo no puede funcionar en este navegador.', '{reason}: el espectáculo sigue sin música.',
      'Pulsa Ctrl+C para copiar el enlace.', 'Enlace copiado.', 'Empezando', 'Cancelando',
      'Cancelado: no se ha guardado nada.', 'quedan {time}', 'Guardar {name} otra vez',
      'línea {n}: la fuente no tiene el carácter {code}', 'línea {n}, columna {c}: no es UTF-8 ({why})',
      'línea {n}: más de nueve párrafos después del título', 'línea {n}: un párrafo de más de tres líneas',
      'línea {n}: demasiado larga para leerse en pantalla ({w} unidades de ancho, como mucho {m})',
      'no contiene texto', 'vacío', 'demasiado grande ({size} bytes, como mucho {max})',
      'el enlace no contiene texto base64url', 'Compartir',
      'Cargando: {share} %', 'El espectáculo empieza en un momento…', 'Esperando la música…', 'Esperando las imágenes…'],
    it: ['Caricamento…', 'Schermo intero?', 'Schermo intero', 'Finestra', 'Crea il tuo',
      'Il tuo augurio: un titolo, poi fino a nove paragrafi di al massimo tre righe, separati da righe vuote.',
      'Anteprima', 'titolo', 'Copia link', 'Indietro', 'Salva come video', 'Questo augurio non può essere mostrato:',
      'Lo spettacolo è finito.', 'Guarda di nuovo', 'Dimensione', 'Fotogrammi', 'Salva', 'Annulla',
      'Lo spettacolo non può funzionare in questo browser.', '{reason}: lo spettacolo continua senza musica.',
      'Premi Ctrl+C per copiare il link.', 'Link copiato.', 'Avvio', 'Annullamento',
      'Annullato: non è stato salvato nulla.', 'mancano {time}', 'Salva di nuovo {name}',
      'riga {n}: il carattere non ha il simbolo {code}', 'riga {n}, colonna {c}: non è UTF-8 ({why})',
      'riga {n}: più di nove paragrafi dopo il titolo', 'riga {n}: un paragrafo di più di tre righe',
      'riga {n}: troppo lunga per leggerla sullo schermo ({w} unità di larghezza, al massimo {m})',
      'non contiene testo', 'vuoto', 'troppo grande ({size} byte, al massimo {max})',
      'il link non contiene testo base64url', 'Condividi',
      'Caricamento: {share} %', 'Lo spettacolo inizia tra un momento…', 'In attesa della musica…', 'In attesa delle immagini…'],
    pt: ['A carregar…', 'Ecrã inteiro?', 'Ecrã inteiro', 'Janela', 'Cria o teu',
      'A tua mensagem: um título e depois até nove parágrafos de até três linhas, separados por linhas em branco.',
      'Pré-visualização', 'título', 'Copiar ligação', 'Voltar', 'Guardar como vídeo', 'Esta mensagem não pode ser mostrada:',
      'O espetáculo terminou.', 'Ver outra vez', 'Tamanho', 'Imagens/s', 'Guardar', 'Cancelar',
      'O espetáculo não funciona neste navegador.', '{reason}: o espetáculo continua sem música.',
      'Prime Ctrl+C para copiar a ligação.', 'Ligação copiada.', 'A começar', 'A cancelar',
      'Cancelado: nada foi guardado.', 'faltam {time}', 'Guardar {name} outra vez',
      'linha {n}: o tipo de letra não tem o carácter {code}', 'linha {n}, coluna {c}: não é UTF-8 ({why})',
      'linha {n}: mais de nove parágrafos depois do título', 'linha {n}: um parágrafo com mais de três linhas',
      'linha {n}: demasiado longa para ler no ecrã ({w} unidades de largura, no máximo {m})',
      'não contém texto', 'vazio', 'demasiado grande ({size} bytes, no máximo {max})',
      'a ligação não contém texto base64url', 'Partilhar',
      'A carregar: {share} %', 'O espetáculo começa dentro de momentos…', 'À espera da música…', 'À espera das imagens…'],
    nl: ['Laden…', 'Volledig scherm?', 'Volledig scherm', 'Venster', 'Maak je eigen',
      'Je groet: een titel, dan tot negen alinea’s van hoogstens drie regels, met lege regels ertussen.',
      'Voorbeeld', 'titel', 'Link kopiëren', 'Terug', 'Opslaan als video', 'Deze groet kan niet worden getoond:',
      'De show is afgelopen.', 'Opnieuw afspelen', 'Formaat', 'Beeldsnelheid', 'Opslaan', 'Annuleren',
      'De show werkt niet in deze browser.', '{reason}: de show speelt zonder muziek.',
      'Druk op Ctrl+C om de link te kopiëren.', 'Link gekopieerd.', 'Bezig met starten', 'Bezig met annuleren',
      'Geannuleerd: er is niets opgeslagen.', 'nog {time}', '{name} opnieuw opslaan',
      'regel {n}: het lettertype heeft geen teken {code}', 'regel {n}, kolom {c}: geen UTF-8 ({why})',
      'regel {n}: meer dan negen alinea’s na de titel', 'regel {n}: een alinea van meer dan drie regels',
      'regel {n}: te lang om op het scherm te lezen ({w} eenheden breed, hoogstens {m})',
      'bevat geen tekst', 'leeg', 'te groot ({size} bytes, hoogstens {max})', 'de link bevat geen base64url-tekst', 'Delen',
      'Laden: {share} %', 'De show begint zo…', 'Wachten op de muziek…', 'Wachten op de beelden…'],
    pl: ['Wczytywanie…', 'Pełny ekran?', 'Pełny ekran', 'Okno', 'Napisz własne',
      'Twoje życzenia: tytuł, potem do dziewięciu akapitów po najwyżej trzy wiersze, oddzielonych pustymi wierszami.',
      'Podgląd', 'tytuł', 'Kopiuj link', 'Wstecz', 'Zapisz jako wideo', 'Tych życzeń nie można pokazać:',
      'Pokaz się skończył.', 'Odtwórz ponownie', 'Rozmiar', 'Klatki', 'Zapisz', 'Anuluj',
      'Pokaz nie działa w tej przeglądarce.', '{reason}: pokaz trwa bez muzyki.',
      'Naciśnij Ctrl+C, aby skopiować link.', 'Skopiowano link.', 'Rozpoczynanie', 'Anulowanie',
      'Anulowano: nic nie zapisano.', 'zostało {time}', 'Zapisz {name} ponownie',
      'wiersz {n}: czcionka nie ma znaku {code}', 'wiersz {n}, kolumna {c}: to nie UTF-8 ({why})',
      'wiersz {n}: więcej niż dziewięć akapitów po tytule', 'wiersz {n}: akapit dłuższy niż trzy wiersze',
      'wiersz {n}: za długi, by dało się go przeczytać na ekranie ({w} jednostek szerokości, najwyżej {m})',
      'nie zawiera tekstu', 'pusty', 'za duży ({size} bajtów, najwyżej {max})', 'link nie zawiera tekstu base64url', 'Udostępnij',
      'Wczytywanie: {share} %', 'Pokaz zaraz się zacznie…', 'Czekam na muzykę…', 'Czekam na obrazy…'],
    cs: ['Načítání…', 'Celá obrazovka?', 'Celá obrazovka', 'Okno', 'Vytvořte si vlastní',
      'Vaše přání: název, pak až devět odstavců o nejvýše třech řádcích, oddělených prázdnými řádky.',
      'Náhled', 'název', 'Kopírovat odkaz', 'Zpět', 'Uložit jako video', 'Toto přání nelze zobrazit:',
      'Představení skončilo.', 'Přehrát znovu', 'Velikost', 'Snímky', 'Uložit', 'Zrušit',
      'Představení v tomto prohlížeči nefunguje.', '{reason}: představení běží bez hudby.',
      'Stiskněte Ctrl+C pro zkopírování odkazu.', 'Odkaz zkopírován.', 'Spouštění', 'Rušení',
      'Zrušeno: nic se neuložilo.', 'zbývá {time}', 'Uložit {name} znovu',
      'řádek {n}: písmo nemá znak {code}', 'řádek {n}, sloupec {c}: není to UTF-8 ({why})',
      'řádek {n}: více než devět odstavců po názvu', 'řádek {n}: odstavec o více než třech řádcích',
      'řádek {n}: příliš dlouhý na čtení na obrazovce (šířka {w} jednotek, nejvýše {m})',
      'neobsahuje žádný text', 'prázdný', 'příliš velký ({size} bajtů, nejvýše {max})',
      'odkaz neobsahuje text base64url', 'Sdílet',
      'Načítání: {share} %', 'Představení za chvíli začne…', 'Čeká se na hudbu…', 'Čeká se na obrázky…'],
    ru: ['Загрузка…', 'Во весь экран?', 'Во весь экран', 'В окне', 'Написать своё',
      'Ваше поздравление: заголовок, затем до девяти абзацев по три строки, разделённых пустыми строками.',
      'Просмотр', 'заголовок', 'Копировать ссылку', 'Назад', 'Сохранить видео', 'Это поздравление нельзя показать:',
      'Представление окончено.', 'Смотреть снова', 'Размер', 'Кадры', 'Сохранить', 'Отмена',
      'Представление не работает в этом браузере.', '{reason}: представление идёт без музыки.',
      'Нажмите Ctrl+C, чтобы скопировать ссылку.', 'Ссылка скопирована.', 'Запуск', 'Отмена…',
      'Отменено: ничего не сохранено.', 'осталось {time}', 'Сохранить {name} ещё раз',
      'строка {n}: в шрифте нет символа {code}', 'строка {n}, столбец {c}: не UTF-8 ({why})',
      'строка {n}: больше девяти абзацев после заголовка', 'строка {n}: абзац длиннее трёх строк',
      'строка {n}: слишком длинная, чтобы прочесть на экране (ширина {w} единиц, не больше {m})',
      'не содержит текста', 'пусто', 'слишком большой ({size} байт, не больше {max})',
      'в ссылке нет текста base64url', 'Поделиться',
      'Загрузка: {share} %', 'Шоу сейчас начнётся…', 'Ждём музыку…', 'Ждём картинки…'],
    uk: ['Завантаження…', 'На весь екран?', 'На весь екран', 'У вікні', 'Написати своє',
      'Ваше привітання: заголовок, далі до дев’яти абзаців до трьох рядків, розділених порожніми рядками.',
      'Перегляд', 'заголовок', 'Копіювати посилання', 'Назад', 'Зберегти відео', 'Це привітання не можна показати:',
      'Виставу завершено.', 'Дивитися знову', 'Розмір', 'Кадри', 'Зберегти', 'Скасувати',
      'Вистава не працює в цьому браузері.', '{reason}: вистава йде без музики.',
      'Натисніть Ctrl+C, щоб скопіювати посилання.', 'Посилання скопійовано.', 'Запуск', 'Скасування',
      'Скасовано: нічого не збережено.', 'залишилось {time}', 'Зберегти {name} ще раз',
      'рядок {n}: у шрифті немає символу {code}', 'рядок {n}, стовпець {c}: не UTF-8 ({why})',
      'рядок {n}: понад дев’ять абзаців після заголовка', 'рядок {n}: абзац, довший за три рядки',
      'рядок {n}: задовгий, щоб прочитати на екрані (ширина {w} одиниць, не більше {m})',
      'не містить тексту', 'порожньо', 'завеликий ({size} байтів, не більше {max})',
      'у посиланні немає тексту base64url', 'Поділитися',
      'Завантаження: {share} %', 'Шоу ось-ось почнеться…', 'Чекаємо на музику…', 'Чекаємо на зображення…'],
    el: ['Φόρτωση…', 'Πλήρης οθόνη;', 'Πλήρης οθόνη', 'Παράθυρο', 'Φτιάξτε το δικό σας',
      'Η ευχή σας: ένας τίτλος, έπειτα έως εννέα παράγραφοι έως τριών γραμμών, με κενές γραμμές ανάμεσα.',
      'Προεπισκόπηση', 'τίτλος', 'Αντιγραφή συνδέσμου', 'Πίσω', 'Αποθήκευση ως βίντεο', 'Αυτή η ευχή δεν μπορεί να προβληθεί:',
      'Η παράσταση τελείωσε.', 'Ξανά', 'Μέγεθος', 'Καρέ', 'Αποθήκευση', 'Ακύρωση',
      'Η παράσταση δεν μπορεί να τρέξει σε αυτό το πρόγραμμα περιήγησης.', '{reason}: η παράσταση συνεχίζει χωρίς μουσική.',
      'Πατήστε Ctrl+C για να αντιγράψετε τον σύνδεσμο.', 'Ο σύνδεσμος αντιγράφηκε.', 'Έναρξη', 'Ακύρωση…',
      'Ακυρώθηκε: δεν αποθηκεύτηκε τίποτα.', 'απομένουν {time}', 'Αποθήκευση του {name} ξανά',
      'γραμμή {n}: η γραμματοσειρά δεν έχει τον χαρακτήρα {code}', 'γραμμή {n}, στήλη {c}: δεν είναι UTF-8 ({why})',
      'γραμμή {n}: περισσότερες από εννέα παράγραφοι μετά τον τίτλο', 'γραμμή {n}: παράγραφος με περισσότερες από τρεις γραμμές',
      'γραμμή {n}: πολύ μεγάλη για να διαβαστεί στην οθόνη (πλάτος {w} μονάδες, το πολύ {m})',
      'δεν περιέχει κείμενο', 'κενό', 'πολύ μεγάλο ({size} byte, το πολύ {max})',
      'ο σύνδεσμος δεν περιέχει κείμενο base64url', 'Κοινοποίηση',
      'Φόρτωση: {share} %', 'Η παράσταση αρχίζει σε λίγο…', 'Αναμονή για τη μουσική…', 'Αναμονή για τις εικόνες…'],
    tr: ['Yükleniyor…', 'Tam ekran?', 'Tam ekran', 'Pencere', 'Kendininkini yap',
      'Tebriğiniz: bir başlık, ardından boş satırlarla ayrılmış, en çok üçer satırlık en fazla dokuz paragraf.',
      'Önizleme', 'başlık', 'Bağlantıyı kopyala', 'Geri', 'Video olarak kaydet', 'Bu tebrik gösterilemiyor:',
      'Gösteri bitti.', 'Yeniden oynat', 'Boyut', 'Kare hızı', 'Kaydet', 'İptal',
      'Gösteri bu tarayıcıda çalışamıyor.', '{reason}: gösteri müziksiz sürüyor.',
      'Bağlantıyı kopyalamak için Ctrl+C’ye basın.', 'Bağlantı kopyalandı.', 'Başlıyor', 'İptal ediliyor',
      'İptal edildi: hiçbir şey kaydedilmedi.', '{time} kaldı', '{name} dosyasını yeniden kaydet',
      'satır {n}: yazı tipinde {code} karakteri yok', 'satır {n}, sütun {c}: UTF-8 değil ({why})',
      'satır {n}: başlıktan sonra dokuzdan fazla paragraf', 'satır {n}: üç satırdan uzun bir paragraf',
      'satır {n}: ekranda okunamayacak kadar uzun ({w} birim genişliğinde, en çok {m})',
      'metin içermiyor', 'boş', 'çok büyük ({size} bayt, en çok {max})', 'bağlantıda base64url metni yok', 'Paylaş',
      'Yükleniyor: %{share}', 'Gösteri birazdan başlıyor…', 'Müzik bekleniyor…', 'Resimler bekleniyor…'],
    ja: ['読み込み中…', '全画面にしますか？', '全画面', 'ウィンドウ', '自分で作る',
      'あなたのあいさつ: タイトルのあとに、空行で区切った3行までの段落を9つまで。',
      'プレビュー', 'タイトル', 'リンクをコピー', '戻る', '動画として保存', 'このあいさつは表示できません:',
      'ショーは終わりました。', 'もう一度見る', 'サイズ', 'フレームレート', '保存', 'キャンセル',
      'このブラウザーではショーを再生できません。', '{reason}: 音楽なしで再生しています。',
      'Ctrl+C を押してリンクをコピーしてください。', 'リンクをコピーしました。', '開始中', 'キャンセル中',
      'キャンセルしました: 何も保存されていません。', '残り {time}', '{name} をもう一度保存',
      '{n} 行目: フォントに文字 {code} がありません', '{n} 行目 {c} 文字目: UTF-8 ではありません ({why})',
      '{n} 行目: タイトルのあとの段落が9つを超えています', '{n} 行目: 段落が3行を超えています',
      '{n} 行目: 長すぎて画面で読めません (幅 {w} 単位、最大 {m})',
      'テキストがありません', '空です', '大きすぎます ({size} バイト、最大 {max})',
      'リンクに base64url のテキストがありません', '共有',
      '読み込み中: {share} %', 'まもなく始まります…', '音楽を待っています…', '画像を待っています…'],
    zh: ['正在加载…', '全屏显示？', '全屏', '窗口', '自己写一个',
      '你的祝福：一个标题，然后最多九段，每段最多三行，段与段之间空一行。',
      '预览', '标题', '复制链接', '返回', '保存为视频', '这段祝福无法显示：',
      '表演结束了。', '再看一遍', '尺寸', '帧率', '保存', '取消',
      '此浏览器无法运行这场表演。', '{reason}：表演在没有音乐的情况下进行。',
      '按 Ctrl+C 复制链接。', '链接已复制。', '正在开始', '正在取消',
      '已取消：没有保存任何内容。', '还剩 {time}', '再次保存 {name}',
      '第 {n} 行：字体中没有字符 {code}', '第 {n} 行第 {c} 列：不是 UTF-8（{why}）',
      '第 {n} 行：标题之后超过九段', '第 {n} 行：一段超过三行',
      '第 {n} 行：太长，无法在屏幕上阅读（宽 {w} 单位，最多 {m}）',
      '没有文字', '为空', '太大（{size} 字节，最多 {max}）', '链接中没有 base64url 文本', '分享',
      '正在加载：{share}%', '演出马上开始…', '正在等待音乐…', '正在等待图像…'],
    ko: ['불러오는 중…', '전체 화면으로 볼까요?', '전체 화면', '창', '직접 만들기',
      '인사말: 제목 다음에 빈 줄로 나눈 세 줄 이하의 문단을 아홉 개까지.',
      '미리 보기', '제목', '링크 복사', '뒤로', '동영상으로 저장', '이 인사말은 보여 줄 수 없습니다:',
      '공연이 끝났습니다.', '다시 보기', '크기', '프레임 속도', '저장', '취소',
      '이 브라우저에서는 공연을 실행할 수 없습니다.', '{reason}: 음악 없이 공연이 진행됩니다.',
      'Ctrl+C를 눌러 링크를 복사하세요.', '링크를 복사했습니다.', '시작하는 중', '취소하는 중',
      '취소됨: 아무것도 저장되지 않았습니다.', '{time} 남음', '{name} 다시 저장',
      '{n}번째 줄: 글꼴에 {code} 문자가 없습니다', '{n}번째 줄, {c}번째 칸: UTF-8이 아닙니다 ({why})',
      '{n}번째 줄: 제목 뒤의 문단이 아홉 개를 넘습니다', '{n}번째 줄: 문단이 세 줄을 넘습니다',
      '{n}번째 줄: 화면에서 읽기에 너무 깁니다 (너비 {w} 단위, 최대 {m})',
      '텍스트가 없습니다', '비어 있습니다', '너무 큽니다 ({size}바이트, 최대 {max})',
      '링크에 base64url 텍스트가 없습니다', '공유',
      '불러오는 중: {share}%', '곧 공연이 시작됩니다…', '음악을 기다리는 중…', '그림을 기다리는 중…'],
    ar: ['جارٍ التحميل…', 'ملء الشاشة؟', 'ملء الشاشة', 'نافذة', 'اصنع تهنئتك',
      'تهنئتك: عنوان، ثم حتى تسع فقرات لا تزيد كل منها على ثلاثة أسطر، بينها أسطر فارغة.',
      'معاينة', 'العنوان', 'نسخ الرابط', 'رجوع', 'حفظ كفيديو', 'لا يمكن عرض هذه التهنئة:',
      'انتهى العرض.', 'إعادة التشغيل', 'الحجم', 'معدل الإطارات', 'حفظ', 'إلغاء',
      'لا يمكن تشغيل العرض في هذا المتصفح.', '{reason}: يستمر العرض بلا موسيقى.',
      'اضغط Ctrl+C لنسخ الرابط.', 'تم نسخ الرابط.', 'جارٍ البدء', 'جارٍ الإلغاء',
      'أُلغي: لم يُحفظ شيء.', 'بقي {time}', 'حفظ {name} مرة أخرى',
      'السطر {n}: الخط لا يحوي الحرف {code}', 'السطر {n}، العمود {c}: ليس UTF-8 ({why})',
      'السطر {n}: أكثر من تسع فقرات بعد العنوان', 'السطر {n}: فقرة من أكثر من ثلاثة أسطر',
      'السطر {n}: أطول من أن يُقرأ على الشاشة (عرضه {w} وحدة، والحد {m})',
      'لا يحوي نصًا', 'فارغ', 'كبير جدًا ({size} بايت، والحد {max})', 'لا يحوي الرابط نص base64url', 'مشاركة',
      'جارٍ التحميل: {share}٪', 'يبدأ العرض بعد لحظة…', 'في انتظار الموسيقى…', 'في انتظار الصور…'],
    he: ['טוען…', 'מסך מלא?', 'מסך מלא', 'חלון', 'כתבו ברכה משלכם',
      'הברכה שלכם: כותרת, ואחריה עד תשע פסקאות של עד שלוש שורות, עם שורות ריקות ביניהן.',
      'תצוגה מקדימה', 'כותרת', 'העתקת קישור', 'חזרה', 'שמירה כסרטון', 'אי אפשר להציג את הברכה הזאת:',
      'המופע הסתיים.', 'לצפות שוב', 'גודל', 'קצב תמונות', 'שמירה', 'ביטול',
      'המופע לא יכול לרוץ בדפדפן הזה.', '{reason}: המופע ממשיך בלי מוזיקה.',
      'הקישו Ctrl+C כדי להעתיק את הקישור.', 'הקישור הועתק.', 'מתחיל', 'מבטל',
      'בוטל: שום דבר לא נשמר.', 'נותרו {time}', 'שמירת {name} שוב',
      'שורה {n}: בגופן אין את התו {code}', 'שורה {n}, עמודה {c}: לא UTF-8 ({why})',
      'שורה {n}: יותר מתשע פסקאות אחרי הכותרת', 'שורה {n}: פסקה של יותר משלוש שורות',
      'שורה {n}: ארוכה מכדי לקרוא על המסך (ברוחב {w} יחידות, לכל היותר {m})',
      'אין בה טקסט', 'ריקה', 'גדולה מדי ({size} בתים, לכל היותר {max})', 'בקישור אין טקסט base64url', 'שיתוף',
      'טוען: {share}%', 'המופע יתחיל בעוד רגע…', 'ממתינים למוזיקה…', 'ממתינים לתמונות…']
  };
  var rightToLeft = {ar: true, he: true};
  // The page's elements and the word each shows: its whole text, or (label:) the text before
  // its control.
  var elements = [
    ['#loading p', 0], ['#question .title', 1], ['#fullscreen', 2], ['#window', 3], ['#make-open', 4],
    ['#make .title', 4], ['#make-text-label', 5], ['label:make-slot', 6], ['#make-slot option[value="0"]', 7],
    ['#make-copy', 8], ['#make-share', 36], ['#make-back', 9], ['#make-video', 10], ['#refused .title', 11],
    ['#end .title', 12], ['#again', 13], ['#end-video', 10], ['#video .title', 10],
    ['label:video-size', 14], ['label:video-fps', 15], ['#video-save', 16], ['#video-back', 9],
    ['#video-cancel', 17], ['#video-share', 36], ['#failure', 18]
  ];

  function chosen() {
    var asked = new URLSearchParams(location.search).get('lang');
    var wanted = (asked ? [asked] : []).concat(navigator.languages || [navigator.language || 'en']);
    for (var i = 0; i < wanted.length; i++) {
      var code = String(wanted[i]).toLowerCase().split('-')[0];
      if (code === 'en' || languages[code]) return code;
    }
    return 'en';
  }
  var language = chosen();

  function fill(template, values) {
    return template.replace(/\{(\w+)\}/g, function(whole, name) {
      return values && name in values ? values[name] : whole;
    });
  }

  // The word for the English text (with its {names} filled from values), in the page's language.
  function say(text, values) {
    var index = english.indexOf(text);
    var own = index >= 0 && languages[language] ? languages[language][index] : null;
    return fill(own || text, values);
  }

  // One of the module's English lines said in the page's language, where the table has it.
  function refusal(line) {
    for (var i = 0; i < english.length; i++) {
      var names = [];
      var pattern = english[i].replace(/[.*+?^$()|[\]\\]/g, '\\$&').replace(/\{(\w+)\}/g, function(whole, name) {
        names.push(name);
        return '(.+?)';
      });
      var match = new RegExp('^' + pattern + '$').exec(line);
      if (!match) continue;
      var values = {};
      names.forEach(function(name, n) { values[name] = match[n + 1]; });
      return say(english[i], values);
    }
    return line;
  }

  function apply() {
    var root = document.documentElement;
    root.lang = language;
    root.dir = rightToLeft[language] ? 'rtl' : 'ltr';
    elements.forEach(function(entry) {
      var word = say(english[entry[1]]);
      if (entry[0].indexOf('label:') === 0) {
        var control = document.getElementById(entry[0].slice(6));
        var label = control && control.closest('label');
        if (label && label.firstChild && label.firstChild.nodeType === Node.TEXT_NODE)
          label.firstChild.textContent = word + ' ';
        return;
      }
      var element = document.querySelector(entry[0]);
      if (element) element.textContent = word;
    });
    var preview = document.getElementById('make-preview');
    if (preview) preview.title = say('Preview');
  }

  return {language: language, say: say, refusal: refusal, apply: apply};
})();
