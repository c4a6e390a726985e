app.activeDocument.close();
